#pragma once

// The learner of the story on the Qt front end: real widgets on the offscreen
// platform, driven with QTest's mouse clicks and keys.
#include "story/learner_driver.h"
#include "support/qt_program.h"

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace kiv::test_support {

class QtLearnerDriver : public story::LearnerDriver {
public:
    // "Exit" and the close box are counted instead of ending the event loop.
    explicit QtLearnerDriver(app::Program& program);
    // Drives the windows of whatever desktop use() gives, and leaves "Exit"
    // to the program.
    QtLearnerDriver() = default;
    // Drives the windows of this program, or of this desktop, from now on.
    void use(app::Program& program);
    void use(toolkit::qt::Desktop& desktop) { m_desktop = &desktop; }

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
    std::optional<std::vector<std::string>> spoken() override;
    std::string focused(const toolkit::Window& window) override;
    base::Colour background(const toolkit::Window& window, const std::string& control) override;
    base::Colour pixel(const toolkit::Window& window, const std::string& control, int x,
                       int y) override;
    bool program_ended() override;
    std::string differs_from_model(const toolkit::Window& window) override;

    void check(bool ok, const std::string& what) override;
    void skip(const std::string& what) override;
    // The checks that failed, each with what it proves.
    [[nodiscard]] const QStringList& failures() const { return m_failures; }
    [[nodiscard]] int passed() const { return m_passed; }

private:
    // The widget of a control of an open window; a failure noted when none.
    QWidget* widget(const toolkit::Window& window, const std::string& control);
    toolkit::qt::WindowView* view_of(const toolkit::Window& window) const;
    QWidget* native_control(const toolkit::Window& window, const std::string& control) const;
    void settle();

    toolkit::qt::Desktop* m_desktop = nullptr;
    int m_ends = 0;
    int m_passed = 0;
    QStringList m_failures;
    QStringList m_skipped;

public:
    [[nodiscard]] const QStringList& skipped() const { return m_skipped; }
};

} // namespace kiv::test_support
