#pragma once

// The learner of the story on the null front end: each action goes through
// the model entry points the other front ends' widgets call (select_by_user,
// click_by_user, ...) and the null views' focus and keys; each reading comes
// from the null views, which show what the models hold. What only a screen
// shows (pixels, painted colours, spoken text) is skipped with its reason.
#include "frontends/null/desktop.h"
#include "story/learner_driver.h"

#include <string>
#include <vector>

namespace kiv::test_support {

class NullLearnerDriver : public story::LearnerDriver {
public:
    // Drives the windows of this desktop; "Exit" is counted, not obeyed,
    // when `count_ends` is given the program's Kiv.
    explicit NullLearnerDriver(toolkit::null::Desktop& desktop) : m_desktop(&desktop) {}
    void use(toolkit::null::Desktop& desktop) { m_desktop = &desktop; }
    void count_ends(run::Kiv& kiv);

    void click_row(const toolkit::Window& window, const std::string& list, int row) override;
    void click(const toolkit::Window& window, const std::string& control) override;
    void slide(const toolkit::Window& window, const std::string& slider, int value) override;
    void menu(const toolkit::Window& window, const std::string& caption) override;
    void close_box(const toolkit::Window& window) override;
    void focus(const toolkit::Window& window, const std::string& control) override;
    void key(story::Key key, bool shift) override;
    void type(const std::string& text) override;

    bool is_open(const toolkit::Window& window) override;
    int open_windows_titled(const std::string& title) override;
    std::string title(const toolkit::Window& window) override;
    std::vector<std::string> menu_captions(const toolkit::Window& window) override;
    std::string text(const toolkit::Window& window, const std::string& control) override;
    std::vector<std::string> rows(const toolkit::Window& window, const std::string& list) override;
    int selected_row(const toolkit::Window& window, const std::string& list) override;
    bool enabled(const toolkit::Window& window, const std::string& control) override;
    bool visible(const toolkit::Window& window, const std::string& control) override;
    bool checked(const toolkit::Window& window, const std::string& option) override;
    int slider_value(const toolkit::Window& window, const std::string& slider) override;
    std::string tooltip(const toolkit::Window& window, const std::string& control) override;
    std::string accessible_name(const toolkit::Window& window, const std::string& control) override;
    std::optional<std::vector<std::string>> spoken() override { return std::nullopt; }
    std::string focused(const toolkit::Window& window) override;
    base::Colour background(const toolkit::Window& window, const std::string& control) override;
    base::Colour pixel(const toolkit::Window& window, const std::string& control, int x,
                       int y) override;
    // Nothing is painted here.
    [[nodiscard]] bool sees_pixels() const override { return false; }
    bool program_ended() override;
    std::string differs_from_model(const toolkit::Window& window) override;

    void check(bool ok, const std::string& what) override;
    void skip(const std::string& what) override;

    [[nodiscard]] const std::vector<std::string>& failures() const { return m_failures; }
    [[nodiscard]] const std::vector<std::string>& skipped() const { return m_skipped; }
    [[nodiscard]] int passed() const { return m_passed; }

private:
    // The model of a control shown in an open window; a failure noted when
    // none.
    toolkit::Control* shown(const toolkit::Window& window, const std::string& control);
    template <typename Kind> Kind* shown_as(const toolkit::Window& window, const std::string& name);
    toolkit::null::WindowView* open_view(const toolkit::Window& window) const;
    // What a return to the event loop does: posted tasks run.
    void settle();

    toolkit::null::Desktop* m_desktop;
    int m_ends = 0;
    int m_passed = 0;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_skipped;
};

} // namespace kiv::test_support
