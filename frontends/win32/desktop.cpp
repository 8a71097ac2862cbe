/*
 * Keeps one view for each added window, runs the thread's message loop and carries tasks onto the
 * window thread. A window's view is made in add() and dropped by a handler on the window's
 * destroyed signal. run() passes keyboard messages bound for a window with a view through
 * IsDialogMessageW before the usual translate and dispatch. post() hands a heap-allocated function
 * through a hidden message-only window, whose procedure takes ownership, runs it and deletes it.
 */
#include "frontends/win32/desktop.h"

#include "frontends/win32/native.h"

#include <algorithm>

namespace kiv::toolkit::win32 {

namespace {

// A private message number in the WM_APP range, so no system or control message shares it.
constexpr UINT run_task = WM_APP + 1;

LRESULT CALLBACK task_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == run_task) {
        // Takes ownership of the function allocated by post(), so it is deleted once run, even if
        // it throws.
        const std::unique_ptr<std::function<void()>> task(
            reinterpret_cast<std::function<void()>*>(lparam));
        (*task)();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A message-only window of the window thread: its messages are dispatched by
// any message loop, a modal one included, where a thread message would be
// lost.
HWND task_window() {
    // Made once, on the first call, and owned by that calling thread; the constructor calls it
    // first so that this is the window thread and not whichever thread posts first.
    static const HWND window = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &task_procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KivTasks";
        RegisterClassW(&wc);
        return CreateWindowExW(0, L"KivTasks", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    }();
    return window;
}

} // namespace

Desktop::Desktop() {
    // Fixes the task window to the constructing thread before any post() can come from elsewhere.
    task_window();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

Desktop::~Desktop() {
    // Views go before their windows' models: they let go while those live.
    m_entries.clear();
}

void Desktop::add(Window& window) {
    // A second add() of the same window keeps the first view.
    if (view(window))
        return;
    Entry entry{&window, std::make_unique<WindowView>(window), {}};
    // Heard after the view's own listener, which let go of the dead controls.
    entry.destroyed = window.destroyed.connect_scoped([this, w = &window] {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [w](const Entry& e) { return e.window == w; });
        if (it != m_entries.end())
            m_entries.erase(it);
    });
    m_entries.push_back(std::move(entry));
}

WindowView* Desktop::view(const Window& window) const {
    for (const auto& entry : m_entries)
        if (entry.window == &window)
            return entry.view.get();
    return nullptr;
}

bool Desktop::handle_keyboard(void* message) {
    auto* msg = static_cast<MSG*>(message);
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !msg->hwnd)
        return false;
    // A key aimed at a child control counts for the top-level window that holds it.
    const HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    for (const auto& entry : m_entries)
        if (entry.view->native_handle() == root)
            return IsDialogMessageW(root, msg) != FALSE;
    return false;
}

int Desktop::run() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (handle_keyboard(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The loop ends when GetMessageW returns 0 for WM_QUIT, whose wParam holds quit()'s code, or
    // -1 on error.
    return static_cast<int>(msg.wParam);
}

void Desktop::quit(int exit_code) {
    PostQuitMessage(exit_code);
}

void Desktop::post(std::function<void()> task) {
    auto* held = new std::function<void()>(std::move(task));
    // If the message was not queued, the procedure never sees the pointer, so it is freed here.
    if (!PostMessageW(task_window(), run_task, 0, reinterpret_cast<LPARAM>(held)))
        delete held;
}

Rect Desktop::work_area() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The primary screen has its top-left corner at the origin; if its info cannot be read, the
    // result is an empty rectangle.
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return {};
    // Device pixels of the primary screen, at its dots per inch.
    const int dpi = window_dpi(nullptr);
    // For example, 1920 pixels at 96 dpi give 1920 * 1440 / 96 = 28800 twips; at 144 dpi they give
    // 19200.
    const auto twips = [dpi](LONG pixels) { return static_cast<int>(pixels * 1440 / dpi); };
    const RECT& r = monitor.rcWork;
    return {twips(r.left), twips(r.top), twips(r.right - r.left), twips(r.bottom - r.top)};
}

} // namespace kiv::toolkit::win32
