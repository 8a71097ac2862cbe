#include "toolkit/text_box.h"
#include "toolkit/win32/control_view.h"
#include "toolkit/win32/dpi.h"

namespace kiv::toolkit::win32 {
namespace {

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
        set_text(box().text());
        // A font is made in whole pixels, so its real size is the nearest
        // pixel height at the window's DPI, back in points.
        const HWND native = hwnd();
        box().set_font_size_rule([native](double points) {
            const int dpi = window_dpi(native);
            return device_to_points(points_to_device(points, dpi), dpi);
        });
    }

    void release_model() override { box().set_font_size_rule(nullptr); }

    void property_changed(Property p) override {
        if (p == Property::Text)
            set_text(box().text());
    }
};

} // namespace

std::unique_ptr<ControlView> make_text_box_view(Control& model, ViewHost& host, int id) {
    return std::make_unique<TextBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
