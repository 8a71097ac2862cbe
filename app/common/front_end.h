#pragma once

// What a front end gives the program, written once and used by the code that
// runs on it: start_up(), BasicProgram and LearnerResults take a front end
// description F constrained by FrontEnd. A description is a struct naming the
// front end's types and functions (app/qt/front_end.h, app/win32/front_end.h,
// tests/null/null_front_end.h). Each service is a concept of its own, so a
// front end lacking one fails to compile with a message naming it.
//
// No timer is asked for: nothing shared waits for time to pass, and what
// happens later is posted.

#include "base/picture_decoder.h"
#include "content/files/xml/xml_reader.h"
#include "platform/collation.h"
#include "run/learner_window.h"
#include "toolkit/control_kinds.h"
#include "toolkit/screen_fonts.h"
#include "toolkit/window.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiv::app {

// A top-level native window mirroring one window model. The native control
// is the front end's own handle (QWidget* on Qt, an HWND as void* on
// Windows, the control view itself on the null front end), null for
// controls that are not on screen.
template <typename F>
concept MirrorsWindows =
    std::constructible_from<typename F::WindowView, toolkit::Window&> &&
    !std::copyable<typename F::WindowView> &&
    requires(const typename F::WindowView& view, const std::string& control_name) {
    { view.model() } -> std::same_as<toolkit::Window*>;
    { view.native_control(control_name) } -> std::convertible_to<const void*>;
};

// The desktop owns the window views: add() gives a window its view once,
// view() finds it while the window is open.
template <typename F>
concept OwnsWindowViews =
    std::default_initializable<typename F::Desktop> && !std::copyable<typename F::Desktop> &&
    requires(typename F::Desktop & desktop, const typename F::Desktop& seen,
             toolkit::Window& window) {
    desktop.add(window);
    { seen.view(window) } -> std::same_as<typename F::WindowView*>;
};

// run() runs the one event loop until quit() and returns its exit code.
template <typename F>
concept RunsEventLoop = requires(typename F::Desktop& desktop) {
    { desktop.run() } -> std::same_as<int>;
};

// quit() ends the event loop from any handler, whatever windows are open.
template <typename F>
concept Quits = requires {
    F::Desktop::quit(0);
};

// The room on the screen for windows, in twips.
template <typename F>
concept KnowsWorkArea = requires {
    { F::Desktop::work_area() } -> std::same_as<base::Rect>;
};

// Runs a task on the window thread once the event loop is back there;
// callable from any thread (a record written on a worker says so here).
template <typename F>
concept PostsToUiThread = requires(std::function<void()> task) {
    F::post(std::move(task));
};

// The view of one control kind, made in the place a window view gives it
// (Qt: the client area widget; Windows: the window and the control's id).
// Every control view detaches from a closing window and forgets a destroyed
// model. Menu items are not controls: each window view builds its window's
// menu bar itself.
template <typename F, typename Kind>
concept MakesViewOf = requires(Kind& model, typename F::ControlPlace& place,
                               typename F::ControlView& view) {
    {
        F::template make_view<Kind>(model, place)
        } -> std::same_as<std::unique_ptr<typename F::ControlView>>;
    view.detach();
    view.forget_model();
};

template <typename F>
concept MakesEveryView = MakesViewOf<F, toolkit::ListBox> && MakesViewOf<F, toolkit::Button> &&
    MakesViewOf<F, toolkit::TextBox> && MakesViewOf<F, toolkit::Label> &&
    MakesViewOf<F, toolkit::PictureBox> && MakesViewOf<F, toolkit::OptionButton> &&
    MakesViewOf<F, toolkit::Slider>;
// A kind added to the toolkit is added above too.
static_assert(std::is_same_v<
              toolkit::ControlKinds,
              toolkit::KindList<toolkit::ListBox, toolkit::Button, toolkit::TextBox, toolkit::Label,
                                toolkit::PictureBox, toolkit::OptionButton, toolkit::Slider>>);

// The sentence told to the learner as the program ends (where the results
// went), in a message box or whatever the front end has for it.
template <typename F>
concept TellsLearner = requires(const std::string& sentence) {
    F::tell(sentence);
};

// The name prompt (run/learner_window.h) is a window model like any other:
// the desktop shows it and hands its answer on once the learner is done,
// without a loop of its own.
template <typename F>
concept ShowsNamePrompt = requires(typename F::Desktop& desktop, run::Kiv_Uchenik& prompt) {
    desktop.add(prompt);
};

// Decodes a test file's pictures with the platform's image readers, the size
// checked against a pixel limit before any pixel is read.
template <typename F>
concept DecodesPictures = std::default_initializable<typename F::PictureDecoder> &&
    std::derived_from<typename F::PictureDecoder, base::PictureDecoder> &&
    requires(const typename F::PictureDecoder& decoder, std::span<const std::uint8_t> bytes,
             std::int64_t limit) {
    decoder.decode(bytes, limit);
};

// The fonts the screen has, which the appearance dialog offers.
template <typename F>
concept GivesScreenFonts = requires {
    { F::screen_fonts() } -> std::same_as<std::shared_ptr<const toolkit::ScreenFonts>>;
};

// The platform's side of the core. Collation and the XML reader are one
// declaration each (platform/collation.h, content/files/xml/xml_reader.h) with an
// implementation per platform that the build picks (ICU or Windows'
// CompareStringEx; libxml2 or XmlLite), not a type of the front end: a
// description takes them from here.
struct PlatformCore {
    static constexpr auto collate = &platform::collate;
    static constexpr auto collate_numbers = &platform::collate_numbers;
    static constexpr auto set_collation_locale = &platform::set_collation_locale;
    static constexpr auto parse_xml = &content::files::parse_xml;
};

template <typename F>
concept PlatformServices = requires(std::string_view text, const std::string& locale) {
    { F::collate(text, text) } -> std::same_as<int>;
    { F::collate_numbers(text, text) } -> std::same_as<int>;
    F::set_collation_locale(locale);
    F::parse_xml(text).root;
    F::parse_xml(text).error;
};

// Everything together: to add a front end, provide these.
template <typename F>
concept FrontEnd = MirrorsWindows<F> && OwnsWindowViews<F> && RunsEventLoop<F> && Quits<F> &&
    KnowsWorkArea<F> && PostsToUiThread<F> && MakesEveryView<F> && TellsLearner<F> &&
    ShowsNamePrompt<F> && DecodesPictures<F> && GivesScreenFonts<F> && PlatformServices<F>;

} // namespace kiv::app
