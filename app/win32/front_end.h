#pragma once

// The Windows front end as the front-end contract (app/common/front_end.h)
// names it: the shared start-up, program and results run on this
// description.
#include "app/common/front_end.h"
#include "frontends/win32/control_view.h"
#include "frontends/win32/desktop.h"
#include "frontends/win32/screen_fonts.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "frontends/win32/window_view.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kiv::app {

struct Win32FrontEnd : PlatformCore {
    using Desktop = toolkit::win32::Desktop;
    using WindowView = toolkit::win32::WindowView;
    using PictureDecoder = toolkit::win32::WicPictureDecoder;
    using ControlView = toolkit::win32::ControlView;
    // A control's native window has its window (the host) and its own id.
    struct ControlPlace {
        toolkit::win32::ViewHost& host;
        int id;
    };

    template <typename Kind>
    requires requires(Kind& model, toolkit::win32::ViewHost& host) {
        toolkit::win32::make_view(model, host, 0);
    }
    static std::unique_ptr<ControlView> make_view(Kind& model, ControlPlace& place) {
        return toolkit::win32::make_view(model, place.host, place.id);
    }

    static void post(std::function<void()> task) { Desktop::post(std::move(task)); }
    // On the console the program was started from, else in a message box.
    static void tell(const std::string& sentence);
    static constexpr auto screen_fonts = &toolkit::win32::system_screen_fonts;
};

} // namespace kiv::app
