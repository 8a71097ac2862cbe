#pragma once

// What a learner can do to the program's windows and what the learner can see
// of them, in the same words on every front end. Controls are named as the
// window models name them ("Slowo(0)", "Uprawl(2)"); a front end's driver
// turns each action into the mouse clicks and keys it would get from a real
// learner, and each reading into what its native widgets show.
#include "base/types.h"
#include "toolkit/window.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv::story {

enum class Key { Tab, Space, Enter, Escape, Up, Down, Home, End };

// What a colour reading gives when there is nothing to read: no colour of
// the models has its highest byte set.
constexpr base::Colour unreadable_colour = 0xFF000000u;

class LearnerDriver {
public:
    virtual ~LearnerDriver() = default;

    // Acting. Each action returns once the program has handled it and
    // painted what changed.
    virtual void click_row(const toolkit::Window& window, const std::string& list, int row) = 0;
    // A click on a button, an option button or the picture area; a disabled
    // control takes no click.
    virtual void click(const toolkit::Window& window, const std::string& control) = 0;
    // The slider moved to a value as a learner moves it: by its thumb or by
    // its keys, whichever the front end's learner has at hand.
    virtual void slide(const toolkit::Window& window, const std::string& slider, int value) = 0;
    virtual void menu(const toolkit::Window& window, const std::string& caption) = 0;
    virtual void close_box(const toolkit::Window& window) = 0;
    // Gives a control the keyboard focus, as a click on it or Tab would.
    virtual void focus(const toolkit::Window& window, const std::string& control) = 0;
    // A key pressed and released where the keyboard focus is.
    virtual void key(Key key, bool shift = false) = 0;
    // Characters typed where the keyboard focus is, as a Bulgarian keyboard
    // layout gives them.
    virtual void type(const std::string& text) = 0;

    // Reading.
    // Whether the window is on the screen.
    virtual bool is_open(const toolkit::Window& window) = 0;
    // How many windows on the screen have this title.
    virtual int open_windows_titled(const std::string& title) = 0;
    virtual std::string title(const toolkit::Window& window) = 0;
    virtual std::vector<std::string> menu_captions(const toolkit::Window& window) = 0;
    // A caption or a box's text; line breaks as "\n" on every front end.
    virtual std::string text(const toolkit::Window& window, const std::string& control) = 0;
    virtual std::vector<std::string> rows(const toolkit::Window& window,
                                          const std::string& list) = 0;
    // The row shown selected, -1 for none.
    virtual int selected_row(const toolkit::Window& window, const std::string& list) = 0;
    virtual bool enabled(const toolkit::Window& window, const std::string& control) = 0;
    virtual bool visible(const toolkit::Window& window, const std::string& control) = 0;
    virtual bool checked(const toolkit::Window& window, const std::string& option) = 0;
    virtual int slider_value(const toolkit::Window& window, const std::string& slider) = 0;
    virtual std::string tooltip(const toolkit::Window& window, const std::string& control) = 0;
    // The name a screen reader reads for the control.
    virtual std::string accessible_name(const toolkit::Window& window,
                                        const std::string& control) = 0;
    // What the program had a screen reader speak at once, wherever the focus
    // was, since the last call: each utterance in order. None when this
    // front end cannot hear it where the test runs.
    virtual std::optional<std::vector<std::string>> spoken() = 0;
    // The name of the control with the keyboard focus, empty for none.
    virtual std::string focused(const toolkit::Window& window) = 0;
    // The colour the front end hands the control to paint its background with.
    virtual base::Colour background(const toolkit::Window& window, const std::string& control) = 0;
    // A pixel as painted on the screen, in what the control shows inside its
    // frame or, for an empty name, in the window's client area; negative x
    // and y count from the right and bottom edge (-1 is the last pixel).
    virtual base::Colour pixel(const toolkit::Window& window, const std::string& control, int x,
                               int y) = 0;
    // Whether pixel() reads what is painted; false where nothing is.
    [[nodiscard]] virtual bool sees_pixels() const { return true; }
    // Whether the program was told to end since the last call.
    virtual bool program_ended() = 0;
    // The first widget of the open window that does not show what its model
    // holds, described; empty when every one does.
    virtual std::string differs_from_model(const toolkit::Window& window) = 0;

    // One check of the story, with what it proves.
    virtual void check(bool ok, const std::string& what) = 0;
    // A check that cannot be made where the test runs, with the reason.
    virtual void skip(const std::string& what) = 0;
};

} // namespace kiv::story
