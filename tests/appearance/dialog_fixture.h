/*
 * Shared fixture for the appearance dialog tests. DialogTest owns a main window with a fixed list
 * of screen fonts and counts the windows it creates. open() clicks the main window's "Color" item
 * and returns the dialog that click made. describe() turns a window into one text line per control
 * the learner can see, so a whole window can be compared before and after an action. entry,
 * set_entry and entries read and write the appearance list Cweta(0) by index.
 */
#pragma once

// Opens the colour and font dialog from the main window's "Color" the way the
// learner does, and describes windows so that "unchanged" can be checked
// property by property.

#include "appearance/cwiat.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/screen_fonts.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiv::testing {

// Unset colours print as "default", so they never compare equal to a number.
inline std::string describe_colour(std::optional<base::Colour> c) {
    return c ? std::to_string(*c) : std::string("default");
}

// One line per control with every property the learner can see; working
// storage such as the appearance list is left out.
inline std::vector<std::string> describe(const toolkit::Window& w) {
    std::vector<std::string> lines;
    {
        std::ostringstream s;
        s << w.name() << " title=" << w.title() << " bg=" << describe_colour(w.background())
          << " font=" << w.font().name << '/' << w.font().size_points << " shown=" << w.shown();
        lines.push_back(s.str());
    }
    for (const toolkit::Control* c : w.controls()) {
        // Storage-only controls such as the appearance list are skipped, so writing to them never
        // makes two descriptions differ.
        if (c->storage_only())
            continue;
        std::ostringstream s;
        const auto& g = c->geometry();
        s << c->name() << " at=" << g.left << ',' << g.top << ',' << g.width << ',' << g.height
          << " visible=" << c->visible() << " enabled=" << c->enabled()
          << " bg=" << describe_colour(c->background())
          << " fg=" << describe_colour(c->foreground()) << " font=" << c->font().name << '/'
          << c->font().size_points;
        // Adds the state of each known control kind. The casts are tried in order, and a control
        // matching none keeps only the common properties.
        if (auto* list = dynamic_cast<const toolkit::ListBox*>(c)) {
            s << " selected=" << list->selected() << " entries=";
            for (const auto& e : list->entries())
                s << '[' << e << ']';
        } else if (auto* label = dynamic_cast<const toolkit::Label*>(c)) {
            s << " caption=" << label->caption();
        } else if (auto* button = dynamic_cast<const toolkit::Button*>(c)) {
            s << " caption=" << button->caption();
        } else if (auto* text = dynamic_cast<const toolkit::TextBox*>(c)) {
            s << " text=" << text->text();
        } else if (auto* slider = dynamic_cast<const toolkit::Slider*>(c)) {
            s << " value=" << slider->value();
        } else if (auto* option = dynamic_cast<const toolkit::OptionButton*>(c)) {
            s << " checked=" << option->checked();
        }
        lines.push_back(s.str());
    }
    return lines;
}

inline const std::vector<std::string>& test_fonts() {
    // One list shared by all tests, kept unsorted and mixing case, so tests can see the dialog do
    // its own sorting.
    static const std::vector<std::string> fonts = {"Times New Roman", "DejaVu Sans", "arial",
                                                   "Liberation Serif", "Courier New"};
    return fonts;
}

// The locale is fixed before the main window sorts its phrase lists.
struct FixedCollation {
    FixedCollation() { platform::set_collation_locale("bg"); }
};

// FixedCollation is a base class, so its constructor runs before the main_window member is built.
class DialogTest : public ::testing::Test, private FixedCollation {
protected:
    DialogTest() {
        // Fixing the screen fonts before any open() makes the dialog's name list the same on every
        // machine.
        main_window.set_screen_fonts(std::make_shared<toolkit::FixedScreenFonts>(test_fonts()));
        // Counts the windows the main window creates, so a test can tell a new dialog from one
        // that was only raised.
        main_window.window_created.connect([this](toolkit::Window&) { ++windows_created; });
    }

    // "Color" in the main window's menu.
    appearance::Cwiat& open() {
        main_window.Cwqt.click_by_user();
        appearance::Cwiat* d = main_window.dialog();
        // Throwing ends the test at once with a message instead of handing back a null reference.
        if (d == nullptr)
            throw std::runtime_error("\"Color\" opened no dialog");
        return *d;
    }

    // Index 0 holds a note, 1 the font name and 2 the size, followed by four entries for each
    // colour target.
    [[nodiscard]] const std::string& entry(int i) const { return main_window.Cweta[0].text(i); }
    void set_entry(int i, const std::string& text) { main_window.Cweta[0].set_text(i, text); }
    [[nodiscard]] std::vector<std::string> entries() const {
        return main_window.Cweta[0].entries();
    }

    run::Kiv main_window;
    int windows_created = 0;
};

} // namespace kiv::testing
