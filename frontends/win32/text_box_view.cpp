#include "frontends/win32/control_view.h"
#include "frontends/win32/dpi.h"
#include "platform/utf16.h"
#include "toolkit/text_box.h"

#include <string>

namespace kiv::toolkit::win32 {
namespace {

bool is_escape(const MSG* msg) {
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
           msg->wParam == VK_ESCAPE;
}

// A multi-line edit box in a window whose keys go through IsDialogMessage
// asks for every key, and for Esc it posts WM_CLOSE to its parent, which
// the window takes for its close box: the main window would end the program
// and lose every recorded pair. Here Esc is left to the window, which gives
// it no meaning.
LRESULT CALLBACK keep_escape_out(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                 UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(hwnd, message, wparam, lparam);
        if (is_escape(reinterpret_cast<const MSG*>(lparam)))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        return code;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (wparam == VK_ESCAPE)
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &keep_escape_out, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

// An edit control takes its margins anew from every font it is given: half
// an average character on each side, within the pixel it keeps inside its
// sunken edge. Text wider than the rectangle that leaves is not centred but
// drawn from the rectangle's left and cut off at its right, however much
// room the box has: the 33-pixel verdict box drew "ДА" in 19 of its 29
// pixels and lost the last stroke. Centred text keeps off the frame by
// itself, so a centred box draws without margins.
void drop_margins(HWND hwnd) {
    SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

int line_height(HWND hwnd) {
    const HDC dc = GetDC(hwnd);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return static_cast<int>(metrics.tmHeight);
}

// The strip between the sunken edge and the client area, where the box
// paints its own face.
RECT band_above_client(HWND hwnd) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const LONG edge = origin.x - outer.left;
    return {edge, edge, edge + client.right, origin.y - outer.top};
}

void paint_band(HWND hwnd) {
    const RECT band = band_above_client(hwnd);
    if (band.bottom <= band.top)
        return;
    const HDC dc = GetWindowDC(hwnd);
    // A read-only edit box asks for its colours as a static control does.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &band, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    ReleaseDC(hwnd, dc);
}

// A single-line edit control writes its line at the top of its client area,
// a pixel below the edge, and leaves the rest of a tall box empty; a centred
// box shows its text in the middle both ways. The client area starts lower
// by what centres the line, and the box paints the strip above it.
LRESULT CALLBACK centre_in_box(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                               UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
    case WM_SETFONT: {
        const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
        drop_margins(hwnd);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return result;
    }
    case WM_NCCALCSIZE: {
        const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
        RECT& client = wparam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                              : *reinterpret_cast<RECT*>(lparam);
        const int lower = (client.bottom - client.top - line_height(hwnd)) / 2 - 1;
        if (lower > 0)
            client.top += lower;
        return result;
    }
    case WM_NCHITTEST: {
        // The strip is the box's face: a click there is a click in the box.
        const LRESULT hit = DefSubclassProc(hwnd, message, wparam, lparam);
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        RECT band = band_above_client(hwnd);
        OffsetRect(&band, outer.left, outer.top);
        const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        return PtInRect(&band, at) ? HTCLIENT : hit;
    }
    case WM_NCPAINT:
    case WM_PAINT: {
        // The strip repaints with the face, in the colour of the moment.
        const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
        paint_band(hwnd);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &centre_in_box, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

// A multi-line edit box breaks lines only at CR LF and shows a lone LF as
// nothing at all; a teacher's file may well end its lines with LF alone.
std::string with_crlf(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            shown += '\r';
        shown += text[i];
    }
    return shown;
}

// A text box the learner reads and scrolls but cannot edit. Read-only edit
// boxes ask for their colours with WM_CTLCOLORSTATIC, which the window
// answers from the model like any other.
class TextBoxView final : public ControlView {
public:
    using ControlView::ControlView;

private:
    TextBox& box() const { return static_cast<TextBox&>(model()); }

    NativeClass native_class() const override {
        DWORD style =
            (box().editable() ? 0 : ES_READONLY) | (box().centred() ? ES_CENTER : ES_LEFT);
        style |= box().multi_line() ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
        return {L"EDIT", style, WS_EX_CLIENTEDGE, true, false, true};
    }

    void initialise() override {
        if (box().multi_line())
            SetWindowSubclass(hwnd(), &keep_escape_out, 0, 0);
        if (box().centred() && !box().multi_line()) {
            SetWindowSubclass(hwnd(), &centre_in_box, 0, 0);
            // The font came before the subclass; given again, the margins
            // and the centring follow it.
            SendMessageW(hwnd(), WM_SETFONT, SendMessageW(hwnd(), WM_GETFONT, 0, 0), TRUE);
        }
        show_text();
        // A font is made in whole pixels, so its real size is the nearest
        // pixel height at the window's DPI, back in points.
        const HWND native = hwnd();
        box().set_font_size_rule([native](double points) {
            const int dpi = window_dpi(native);
            return device_to_points(points_to_device(points, dpi), dpi);
        });
    }

    void release_model() override { box().set_font_size_rule(nullptr); }

    void command(int code) override {
        if (code == EN_CHANGE && box().editable())
            box().edit_by_user(window_text());
    }

    void enter_pressed() override {
        if (box().editable())
            box().enter_by_user();
    }

    std::string window_text() const {
        const int length = GetWindowTextLengthW(hwnd());
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd(), text.data(), length + 1)));
        return platform::narrow(text);
    }

    void show_text() { set_text(box().multi_line() ? with_crlf(box().text()) : box().text()); }

    void property_changed(Property p) override {
        if (p != Property::Text)
            return;
        show_text();
        // Told even when the text stays the same: the model repeats a
        // verdict for a newly selected line on purpose.
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd(), OBJID_CLIENT, CHILDID_SELF);
    }
};

} // namespace

std::unique_ptr<ControlView> make_view(TextBox& model, ViewHost& host, int id) {
    return std::make_unique<TextBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
