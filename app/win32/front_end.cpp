// The Windows front end held to the front-end contract
// (app/common/front_end.h): this file compiles only while every type and
// function named below has the shape the contract asks for.
#include "app/common/front_end.h"

#include "app/win32/program.h"
#include "frontends/win32/control_view.h"
#include "frontends/win32/desktop.h"
#include "frontends/win32/screen_fonts.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "frontends/win32/window_view.h"

#include <memory>

namespace kiv::app {
namespace {

namespace win32 = toolkit::win32;

// The Windows views of the kinds are private to their .cpp files; what they
// give out is one factory per kind.
using MakeView = std::unique_ptr<win32::ControlView>(toolkit::Control&, win32::ViewHost&, int);
template <typename Kind> constexpr MakeView* make_view_of = nullptr;
template <> constexpr MakeView* make_view_of<toolkit::Button> = &win32::make_button_view;
template <> constexpr MakeView* make_view_of<toolkit::Label> = &win32::make_label_view;
template <> constexpr MakeView* make_view_of<toolkit::ListBox> = &win32::make_list_box_view;
template <>
constexpr MakeView* make_view_of<toolkit::OptionButton> = &win32::make_option_button_view;
template <> constexpr MakeView* make_view_of<toolkit::PictureBox> = &win32::make_picture_box_view;
template <> constexpr MakeView* make_view_of<toolkit::Slider> = &win32::make_slider_view;
template <> constexpr MakeView* make_view_of<toolkit::TextBox> = &win32::make_text_box_view;

template <typename Kind>
concept Win32ViewedKind = (make_view_of<Kind> != nullptr);

struct Win32FrontEnd : PlatformCore {
    using Desktop = win32::Desktop;
    using WindowView = win32::WindowView;
    using Program = app::Program;
    using PictureDecoder = win32::WicPictureDecoder;
    using ControlView = win32::ControlView;
    // A control's native window has its window (the host) and its own id.
    struct ControlPlace {
        win32::ViewHost& host;
        int id;
    };

    template <Win32ViewedKind Kind>
    static std::unique_ptr<ControlView> make_view(Kind& model, ControlPlace& place) {
        return make_view_of<Kind>(model, place.host, place.id);
    }

    static constexpr auto screen_fonts = &win32::system_screen_fonts;
};

static_assert(FrontEnd<Win32FrontEnd>);

} // namespace
} // namespace kiv::app
