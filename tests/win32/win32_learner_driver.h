#pragma once

// The learner of the story on the Win32 front end: the program's native
// windows, driven with the messages a learner's clicks and keys produce, and
// read back from what the native controls show.
#include "e2e_support.h"
#include "story/learner_driver.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv::e2e {

// Whether every native control of an open window shows what its model holds:
// presence (none for storage-only controls), visibility, enabled state, and
// what the kind of control shows (rows and selection, caption, text, check,
// position, tooltip). The first difference, empty if none.
std::string window_differs(Driver& ui, const toolkit::Window& window);

class Win32LearnerDriver : public story::LearnerDriver {
public:
    explicit Win32LearnerDriver(Driver& ui) : m_ui(ui) {}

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
    // Heard through the recording uiautomationcore.dll beside the test, when
    // Wine loads it (scripts/test-windows.sh); none with Wine's own.
    std::optional<std::vector<std::string>> spoken() override;
    std::string focused(const toolkit::Window& window) override;
    base::Colour background(const toolkit::Window& window, const std::string& control) override;
    base::Colour pixel(const toolkit::Window& window, const std::string& control, int x,
                       int y) override;
    bool program_ended() override;
    std::string differs_from_model(const toolkit::Window& window) override;

    void check(bool ok, const std::string& what) override { m_ui.check(ok, what); }
    void skip(const std::string& what) override { m_ui.skip(what); }

private:
    // The native control of an open window; a failure noted when none.
    HWND control(const toolkit::Window& window, const std::string& name);

    Driver& m_ui;
    // The notifications already read from the recording DLL.
    int m_heard = 0;
};

} // namespace kiv::e2e
