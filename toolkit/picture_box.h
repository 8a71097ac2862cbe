#pragma once

#include "toolkit/control.h"
#include "toolkit/picture_fit.h"

#include <functional>
#include <string>

namespace kiv::toolkit {

// Shows its picture unscaled, top-left at the box's top-left, cut off at the
// box's edges, unless told to shrink it to fit. A box never given a picture
// holds the blank picture (null).
class PictureBox : public Control {
public:
    explicit PictureBox(std::string name) : Control(ControlKind::PictureBox, std::move(name)) {}

    [[nodiscard]] const Picture& picture() const { return m_picture; }
    // Both boxes then share the same image; nothing is copied.
    void set_picture(Picture p) { update(m_picture, std::move(p), Property::Graphic); }

    [[nodiscard]] PictureFit fit() const { return m_fit; }
    void set_fit(PictureFit f) { update(m_fit, f, Property::Graphic); }

    void click_by_user() {
        if (enabled() && visible() && on_click)
            on_click();
    }

    std::function<void()> on_click;

private:
    Picture m_picture;
    PictureFit m_fit = PictureFit::Crop;
};

} // namespace kiv::toolkit
