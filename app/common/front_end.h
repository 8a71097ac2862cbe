#pragma once

// What a front end provides, written once. Each front end describes itself
// in a struct naming its types and functions (app/qt/front_end.cpp,
// app/win32/front_end.cpp) and asserts FrontEnd of it, so a front end that
// drifts from this contract stops compiling.

#include "app/common/start_up.h"
#include "base/picture_decoder.h"
#include "content/files/xml/xml_reader.h"
#include "content/test_content.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/screen_fonts.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"
#include "toolkit/window.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kiv::app {

// A top-level native window mirroring one window model. The native control
// is the front end's own handle (QWidget* on Qt, an HWND as void* on
// Windows), null for controls that are not on screen.
template <typename View>
concept WindowViewFor = std::constructible_from<View, toolkit::Window&> && !std::copyable<View> &&
                        requires(const View& view, const std::string& control_name) {
    { view.model() } -> std::same_as<toolkit::Window*>;
    { view.native_control(control_name) } -> std::convertible_to<const void*>;
};

// Owns the window views and runs the event loop: add() gives a window its
// view once, view() finds it while the window is open, quit() ends the loop
// from any handler and run() returns its exit code; work_area() is the room
// on the screen for windows, in twips.
template <typename Desktop, typename View>
concept DesktopFor = std::default_initializable<Desktop> && !std::copyable<Desktop> &&
                     requires(Desktop & desktop, const Desktop& seen, toolkit::Window& window) {
    desktop.add(window);
    { seen.view(window) } -> std::same_as<View*>;
    { desktop.run() } -> std::same_as<int>;
    Desktop::quit(0);
    { Desktop::work_area() } -> std::same_as<base::Rect>;
};

// The view of one control kind, made in the place a window view gives it
// (Qt: the client area widget; Windows: the window and the control's id).
// Both front ends' control views detach from a closing window and forget a
// destroyed model. Menu items are not controls: each window view builds its
// window's menu bar itself.
template <typename F, typename Kind>
concept ViewsKind = requires(Kind& model, typename F::ControlPlace& place,
                             typename F::ControlView& view) {
    {
        F::template make_view<Kind>(model, place)
        } -> std::same_as<std::unique_ptr<typename F::ControlView>>;
    view.detach();
    view.forget_model();
};

template <typename F>
concept ViewsEveryControlKind = ViewsKind<F, toolkit::Button> && ViewsKind<F, toolkit::Label> &&
    ViewsKind<F, toolkit::ListBox> && ViewsKind<F, toolkit::OptionButton> &&
    ViewsKind<F, toolkit::PictureBox> && ViewsKind<F, toolkit::Slider> &&
    ViewsKind<F, toolkit::TextBox>;

// Kiv on a test's content with its windows on the front end's desktop,
// started the one way (start_up.h). The Qt program needs a QApplication
// before it is made; the Windows program nothing.
template <typename P, typename Desktop, typename View>
concept ProgramFor =
    std::constructible_from<P, const content::TestContent&> &&
    std::constructible_from<P, const content::TestContent&, const StartUpWatch&> &&
    !std::copyable<P> &&
    requires(P & program, const P& seen, const toolkit::Window& window, const std::string& name) {
    { program.kiv() } -> std::same_as<run::Kiv&>;
    { seen.kiv() } -> std::same_as<const run::Kiv&>;
    { program.desktop() } -> std::same_as<Desktop&>;
    { seen.desktop() } -> std::same_as<const Desktop&>;
    { seen.main_view() } -> std::same_as<View&>;
    { seen.native_control(window, name) } -> std::convertible_to<const void*>;
    { program.run() } -> std::same_as<int>;
};

// Decodes a test file's pictures with the platform's image readers, the size
// checked against a pixel limit before any pixel is read.
template <typename Decoder>
concept PictureDecoderLike = std::default_initializable<Decoder> &&
    std::derived_from<Decoder, base::PictureDecoder> &&
    requires(const Decoder& decoder, std::span<const std::uint8_t> bytes, std::int64_t limit) {
    decoder.decode(bytes, limit);
};

// The platform's side of the core. Collation and the XML reader are one
// declaration each (platform/collation.h, content/files/xml/xml_reader.h) with an
// implementation per platform that the build picks (ICU or Windows'
// CompareStringEx; libxml2 or XmlLite), not a type of the front end: a
// description takes them from here and adds its screen fonts.
struct PlatformCore {
    static constexpr auto collate = &platform::collate;
    static constexpr auto collate_numbers = &platform::collate_numbers;
    static constexpr auto set_collation_locale = &platform::set_collation_locale;
    static constexpr auto parse_xml = &content::files::parse_xml;
};

template <typename F>
concept PlatformServices = requires(std::string_view text, const std::string& locale) {
    { F::screen_fonts() } -> std::same_as<std::shared_ptr<const toolkit::ScreenFonts>>;
    { F::collate(text, text) } -> std::same_as<int>;
    { F::collate_numbers(text, text) } -> std::same_as<int>;
    F::set_collation_locale(locale);
    F::parse_xml(text).root;
    F::parse_xml(text).error;
};

// Everything together: to add a front end, provide these.
template <typename F>
concept FrontEnd = WindowViewFor<typename F::WindowView> &&
    DesktopFor<typename F::Desktop, typename F::WindowView> && ViewsEveryControlKind<F> &&
    ProgramFor<typename F::Program, typename F::Desktop, typename F::WindowView> &&
    PictureDecoderLike<typename F::PictureDecoder> && PlatformServices<F>;

} // namespace kiv::app
