#include "frontends/win32/control_view.h"
#include "toolkit/slider.h"

namespace kiv::toolkit::win32 {
namespace {

class SliderView final : public ControlView {
public:
    using ControlView::ControlView;

    void scroll(int code) override {
        // The end of a drag repeats the last position; it is no new move.
        if (code == TB_ENDTRACK || m_mirroring)
            return;
        slider().move_by_user(position());
        if (attached() && position() != slider().value())
            show_value();
    }

private:
    Slider& slider() const { return static_cast<Slider&>(model()); }

    NativeClass native_class() const override {
        return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, true, false, true};
    }

    void initialise() override {
        SendMessageW(hwnd(), TBM_SETRANGEMIN, FALSE, slider().minimum());
        SendMessageW(hwnd(), TBM_SETRANGEMAX, FALSE, slider().maximum());
        SendMessageW(hwnd(), TBM_SETTICFREQ, 16, 0);
        SendMessageW(hwnd(), TBM_SETLINESIZE, 0, 1);
        SendMessageW(hwnd(), TBM_SETPAGESIZE, 0, Slider::kPageStep);
        show_value();
    }

    void property_changed(Property p) override {
        if (p == Property::Value)
            show_value();
    }

    int position() const { return static_cast<int>(SendMessageW(hwnd(), TBM_GETPOS, 0, 0)); }

    void show_value() {
        Mirroring mirroring(m_mirroring);
        SendMessageW(hwnd(), TBM_SETPOS, TRUE, slider().value());
    }

    // The track shows the window behind it, as the learner expects of a
    // slider on a coloured form.
    COLORREF default_background() const override { return host().window_background(); }
};

} // namespace

std::unique_ptr<ControlView> make_view(Slider& model, ViewHost& host, int id) {
    return std::make_unique<SliderView>(model, host, id);
}

} // namespace kiv::toolkit::win32
