#include "toolkit/text_box.h"
#include "toolkit/win32/control_view.h"
#include "toolkit/win32/dpi.h"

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
        DWORD style = ES_READONLY | (box().centred() ? ES_CENTER : ES_LEFT);
        style |= box().multi_line() ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
        return {L"EDIT", style, WS_EX_CLIENTEDGE, true, false, true};
    }

    void initialise() override {
        if (box().multi_line())
            SetWindowSubclass(hwnd(), &keep_escape_out, 0, 0);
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

std::unique_ptr<ControlView> make_text_box_view(Control& model, ViewHost& host, int id) {
    return std::make_unique<TextBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
