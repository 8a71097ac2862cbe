#include "frontends/win32/control_view.h"
#include "frontends/win32/live_region.h"
#include "platform/utf16.h"
#include "toolkit/label.h"
#include "toolkit/live_status.h"

#include <memory>

namespace kiv::toolkit::win32 {
namespace {

// A caption the learner reads; a static control that answers its colours
// from the model.
class LabelView final : public ControlView {
public:
    using ControlView::ControlView;
    ~LabelView() override {
        if (m_speaking_queued && hwnd())
            KillTimer(hwnd(), timer_id());
    }

private:
    Label& label() const { return static_cast<Label&>(model()); }

    NativeClass native_class() const override {
        // SS_NOTIFY lets the tooltip see the mouse over the label.
        const DWORD align = label().centred() ? SS_CENTER : SS_LEFT;
        return {L"STATIC", align | SS_NOTIFY | SS_NOPREFIX, 0, false, true, false};
    }

    void initialise() override {
        set_text(label().caption());
        if (!label().live_status())
            return;
        make_live_region(hwnd());
        m_live = std::make_unique<LiveStatus>(label(), [this] {
            // One utterance for all a press changed: spoken once the
            // messages it caused are handled.
            if (m_speaking_queued || !hwnd())
                return;
            m_speaking_queued = SetTimer(hwnd(), timer_id(), USER_TIMER_MINIMUM, &speak) != 0;
        });
    }

    void release_model() override { m_live.reset(); }

    UINT_PTR timer_id() const { return reinterpret_cast<UINT_PTR>(this); }

    static void CALLBACK speak(HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        auto* view = reinterpret_cast<LabelView*>(id);
        view->m_speaking_queued = false;
        if (view->m_live && view->attached())
            announce(window, platform::widen(view->m_live->take()));
    }

    void property_changed(Property p) override {
        if (p != Property::Text)
            return;
        set_text(label().caption());
        // A label's name is its caption: screen readers hear the new one.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd(), OBJID_WINDOW, CHILDID_SELF);
    }

    COLORREF default_background() const override { return GetSysColor(COLOR_BTNFACE); }
    COLORREF default_foreground() const override { return GetSysColor(COLOR_BTNTEXT); }

    std::unique_ptr<LiveStatus> m_live;
    bool m_speaking_queued = false;
};

} // namespace

std::unique_ptr<ControlView> make_view(Label& model, ViewHost& host, int id) {
    return std::make_unique<LabelView>(model, host, id);
}

} // namespace kiv::toolkit::win32
