#pragma once

// The Qt front end as the front-end contract (app/common/front_end.h) names
// it: the shared start-up, program and results run on this description.
#include "app/common/front_end.h"
#include "frontends/qt/desktop.h"
#include "frontends/qt/make_view.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "frontends/qt/screen_fonts.h"
#include "frontends/qt/window_view.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kiv::app {

struct QtFrontEnd : PlatformCore {
    using Desktop = toolkit::qt::Desktop;
    using WindowView = toolkit::qt::WindowView;
    using PictureDecoder = toolkit::qt::QtPictureDecoder;
    using ControlView = toolkit::qt::ControlView;
    // A control's widget goes into its window's client area.
    using ControlPlace = QWidget;

    template <typename Kind>
    requires requires(Kind& model, QWidget& client_area) {
        toolkit::qt::make_view(model, client_area);
    }
    static std::unique_ptr<ControlView> make_view(Kind& model, QWidget& client_area) {
        return toolkit::qt::make_view(model, client_area);
    }

    static void post(std::function<void()> task) { Desktop::post(std::move(task)); }
    // On standard error, and in a message box where someone can answer it.
    static void tell(const std::string& sentence);
    static constexpr auto screen_fonts = &toolkit::qt::system_screen_fonts;
};

} // namespace kiv::app
