// The Qt front end held to the front-end contract (app/common/front_end.h):
// this file compiles only while every type and function named below has the
// shape the contract asks for.
#include "app/common/front_end.h"

#include "app/qt/program.h"
#include "frontends/qt/button_view.h"
#include "frontends/qt/desktop.h"
#include "frontends/qt/label_view.h"
#include "frontends/qt/list_box_view.h"
#include "frontends/qt/option_button_view.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "frontends/qt/screen_fonts.h"
#include "frontends/qt/slider_view.h"
#include "frontends/qt/text_box_view.h"
#include "frontends/qt/window_view.h"

#include <memory>

namespace kiv::app {
namespace {

namespace qt = toolkit::qt;

// Qt has a view class per control kind.
template <typename Kind> struct QtViewOf {};
template <> struct QtViewOf<toolkit::Button> { using type = qt::ButtonView; };
template <> struct QtViewOf<toolkit::Label> { using type = qt::LabelView; };
template <> struct QtViewOf<toolkit::ListBox> { using type = qt::ListBoxView; };
template <> struct QtViewOf<toolkit::OptionButton> { using type = qt::OptionButtonView; };
template <> struct QtViewOf<toolkit::PictureBox> { using type = qt::PictureBoxView; };
template <> struct QtViewOf<toolkit::Slider> { using type = qt::SliderView; };
template <> struct QtViewOf<toolkit::TextBox> { using type = qt::TextBoxView; };

template <typename View, typename Kind>
concept QtViewOfKind =
    std::derived_from<View, qt::ControlView> && std::constructible_from<View, Kind&, QWidget&>;

struct QtFrontEnd : PlatformCore {
    using Desktop = qt::Desktop;
    using WindowView = qt::WindowView;
    using Program = app::Program;
    using PictureDecoder = qt::QtPictureDecoder;
    using ControlView = qt::ControlView;
    // A control's widget goes into its window's client area.
    using ControlPlace = QWidget;

    template <typename Kind, QtViewOfKind<Kind> View = typename QtViewOf<Kind>::type>
    static std::unique_ptr<ControlView> make_view(Kind& model, QWidget& client_area) {
        return std::make_unique<View>(model, client_area);
    }

    static constexpr auto screen_fonts = &qt::system_screen_fonts;
};

static_assert(FrontEnd<QtFrontEnd>);

} // namespace
} // namespace kiv::app
