/*
 * Mirrors an OptionButton model in a plain radio button. The native check mark is always written
 * from the model, in initialise, on a Checked change and after a click. A user click goes to the
 * model first, and the view then shows whatever the model decided.
 */
#include "frontends/win32/control_view.h"
#include "frontends/win32/option_button_accessible.h"
#include "platform/utf16.h"
#include "toolkit/option_button.h"

namespace kiv::toolkit::win32 {
namespace {

// An option button whose check mark only the model sets: a plain radio
// button, not an automatic one, so that the native control never checks
// itself ahead of the model.
class OptionButtonView final : public ControlView {
public:
    using ControlView::ControlView;

    void command(int code) override {
        // Notifications that arrive while the view is itself setting the check are not taken as
        // clicks.
        if (code != BN_CLICKED || m_mirroring)
            return;
        option().click_by_user();
        // The click handler may detach the view; if it is still attached, the view shows the
        // model's answer, which may be a refusal.
        if (attached())
            show_check();
    }

private:
    OptionButton& option() const { return static_cast<OptionButton&>(model()); }

    NativeClass native_class() const override {
        // A non-automatic radio button never toggles itself on a click.
        return {L"BUTTON", BS_RADIOBUTTON, 0, true, true, false};
    }

    void initialise() override {
        // A caption becomes the window text; without one, the accessible name is given to screen
        // readers instead; with neither, nothing is named.
        if (!option().caption().empty())
            set_text(option().caption());
        else if (!option().accessible_name().empty())
            name_option_button(hwnd(), platform::widen(option().accessible_name()));
        show_check();
    }

    void property_changed(Property p) override {
        if (p == Property::Checked)
            show_check();
        else if (p == Property::Text)
            set_text(option().caption());
    }

    void show_check() {
        // Held for the whole send, so any notification it causes reaches command() as mirroring.
        Mirroring mirroring(m_mirroring);
        SendMessageW(hwnd(), BM_SETCHECK, option().checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    COLORREF default_background() const override { return GetSysColor(COLOR_BTNFACE); }
    COLORREF default_foreground() const override { return GetSysColor(COLOR_BTNTEXT); }
};

} // namespace

std::unique_ptr<ControlView> make_view(OptionButton& model, ViewHost& host, int id) {
    return std::make_unique<OptionButtonView>(model, host, id);
}

} // namespace kiv::toolkit::win32
