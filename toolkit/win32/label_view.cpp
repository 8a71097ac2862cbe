#include "toolkit/label.h"
#include "toolkit/win32/control_view.h"

namespace kiv::toolkit::win32 {
namespace {

// A caption the learner reads; a static control that answers its colours
// from the model.
class LabelView final : public ControlView {
public:
    using ControlView::ControlView;

private:
    Label& label() const { return static_cast<Label&>(model()); }

    NativeClass native_class() const override {
        // SS_NOTIFY lets the tooltip see the mouse over the label.
        const DWORD align = label().centred() ? SS_CENTER : SS_LEFT;
        return {L"STATIC", align | SS_NOTIFY | SS_NOPREFIX, 0, false, true, false};
    }

    void initialise() override { set_text(label().caption()); }

    void property_changed(Property p) override {
        if (p != Property::Text)
            return;
        set_text(label().caption());
        // A label's name is its caption: screen readers hear the new one.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd(), OBJID_WINDOW, CHILDID_SELF);
    }

    COLORREF default_background() const override { return GetSysColor(COLOR_BTNFACE); }
    COLORREF default_foreground() const override { return GetSysColor(COLOR_BTNTEXT); }
};

} // namespace

std::unique_ptr<ControlView> make_label_view(Control& model, ViewHost& host, int id) {
    return std::make_unique<LabelView>(model, host, id);
}

} // namespace kiv::toolkit::win32
