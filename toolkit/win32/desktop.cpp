/*
 * Desktop keeps one Entry per Window, holding that window's view and a scoped connection to its
 * destroyed signal; when the signal fires, the connection erases the entry. run() pumps the
 * thread's messages. Each keyboard message for a window that has a view goes through
 * IsDialogMessageW before the usual translate and dispatch. quit() posts the message that makes
 * GetMessageW end the loop.
 */
#include "toolkit/win32/desktop.h"

#include "toolkit/win32/native.h"

#include <algorithm>

namespace kiv::toolkit::win32 {

Desktop::Desktop() {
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
    // GA_ROOT maps a control's handle to its top-level window, so keys typed in any control match
    // that window's view.
    const HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    for (const auto& entry : m_entries)
        if (entry.view->native_handle() == root)
            return IsDialogMessageW(root, msg) != FALSE;
    return false;
}

int Desktop::run() {
    MSG msg{};
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (handle_keyboard(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // After WM_QUIT, wParam holds the code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

void Desktop::quit(int exit_code) {
    PostQuitMessage(exit_code);
}

} // namespace kiv::toolkit::win32
