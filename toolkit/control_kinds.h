#pragma once

// Every kind of control, listed once. A front end's window view turns a
// control into its own kind with with_kind() and makes that kind's view; the
// front-end contract (app/common/front_end.h) asks a view of every kind on
// this list, so a kind added here stops every front end that lacks its view
// from compiling.
#include "toolkit/button.h"
#include "toolkit/control.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <type_traits>
#include <utility>

namespace kiv::toolkit {

template <typename... Kinds> struct KindList {};
using ControlKinds = KindList<ListBox, Button, TextBox, Label, PictureBox, OptionButton, Slider>;

// The ControlKind of each class on the list; a class off the list has none.
template <typename Kind> struct KindOf;
template <ControlKind K> struct KindIs { static constexpr ControlKind value = K; };
template <> struct KindOf<ListBox> : KindIs<ControlKind::ListBox> {};
template <> struct KindOf<Button> : KindIs<ControlKind::Button> {};
template <> struct KindOf<TextBox> : KindIs<ControlKind::TextBox> {};
template <> struct KindOf<Label> : KindIs<ControlKind::Label> {};
template <> struct KindOf<PictureBox> : KindIs<ControlKind::PictureBox> {};
template <> struct KindOf<OptionButton> : KindIs<ControlKind::OptionButton> {};
template <> struct KindOf<Slider> : KindIs<ControlKind::Slider> {};

namespace detail {

template <typename Make, typename... Kinds>
auto with_kind_of(Control& control, Make& make, KindList<Kinds...>) {
    using Result = decltype(make(std::declval<ListBox&>()));
    Result result{};
    // Exactly one kind matches: each control is made as one of the list.
    (void)((control.kind() == KindOf<Kinds>::value
                ? (result = make(static_cast<Kinds&>(control)), true)
                : false) ||
           ...);
    return result;
}

} // namespace detail

// make(kind) with the control as the class of its kind; what make gives for
// every kind has one type.
template <typename Make> auto with_kind(Control& control, Make&& make) {
    return detail::with_kind_of(control, make, ControlKinds{});
}

} // namespace kiv::toolkit
