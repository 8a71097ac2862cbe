#pragma once

// The Qt view of each kind of control: a widget class per kind, made into
// the window's client area. A kind without a view here cannot be asked for.
#include "frontends/qt/button_view.h"
#include "frontends/qt/control_view.h"
#include "frontends/qt/label_view.h"
#include "frontends/qt/list_box_view.h"
#include "frontends/qt/option_button_view.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/slider_view.h"
#include "frontends/qt/text_box_view.h"
#include "toolkit/control_kinds.h"

#include <QWidget>
#include <memory>

namespace kiv::toolkit::qt {

template <typename Kind> struct ViewOf;
template <> struct ViewOf<Button> { using type = ButtonView; };
template <> struct ViewOf<Label> { using type = LabelView; };
template <> struct ViewOf<ListBox> { using type = ListBoxView; };
template <> struct ViewOf<OptionButton> { using type = OptionButtonView; };
template <> struct ViewOf<PictureBox> { using type = PictureBoxView; };
template <> struct ViewOf<Slider> { using type = SliderView; };
template <> struct ViewOf<TextBox> { using type = TextBoxView; };

template <typename Kind>
requires requires {
    typename ViewOf<Kind>::type;
}
std::unique_ptr<ControlView> make_view(Kind& model, QWidget& client_area) {
    return std::make_unique<typename ViewOf<Kind>::type>(model, client_area);
}

} // namespace kiv::toolkit::qt
