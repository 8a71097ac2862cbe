#pragma once

// The null front end as the front-end contract (app/common/front_end.h)
// names it: the shared start-up, program and results run on it with no
// windows, the tests' own picture decoder and a fixed list of fonts.
#include "app/common/basic_program.h"
#include "app/common/front_end.h"
#include "frontends/null/control_view.h"
#include "frontends/null/desktop.h"
#include "frontends/null/window_view.h"
#include "support/test_picture_decoder.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kiv::test_support {

struct NullFrontEnd : app::PlatformCore {
    using Desktop = toolkit::null::Desktop;
    using WindowView = toolkit::null::WindowView;
    using PictureDecoder = TestPictureDecoder;
    using ControlView = toolkit::null::ControlView;
    using ControlPlace = toolkit::null::WindowView;

    template <typename Kind>
    requires requires(Kind& model, WindowView& window) { toolkit::null::make_view(model, window); }
    static std::unique_ptr<ControlView> make_view(Kind& model, WindowView& window) {
        return toolkit::null::make_view(model, window);
    }

#ifndef KIV_PROBE_WITHOUT_POST
    static void post(std::function<void()> task) {
        Desktop::post(std::move(task));
    }
#endif
    // Kept for the test to read: what a message box would have shown.
    static void tell(const std::string& sentence) {
        told().push_back(sentence);
    }
    static std::vector<std::string>& told() {
        static std::vector<std::string> sentences;
        return sentences;
    }
    static std::shared_ptr<const toolkit::ScreenFonts> screen_fonts() {
        return std::make_shared<toolkit::FixedScreenFonts>(
            std::vector<std::string>{"Arial", "Courier New", "Times New Roman"});
    }
};

// Kiv on the content with its windows on the null desktop, started as every
// program starts.
class NullProgram : public app::BasicProgram<NullFrontEnd> {
public:
    explicit NullProgram(const content::TestContent& content, const app::StartUpWatch& watch = {})
        : BasicProgram(content) {
        start(watch);
    }
};

} // namespace kiv::test_support
