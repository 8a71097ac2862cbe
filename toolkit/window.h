#pragma once

#include "toolkit/base_names.h"
#include "toolkit/control.h"
#include "toolkit/menu_item.h"
#include "toolkit/signal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kiv::toolkit {

enum class Frame {
    FixedSingle,     // fixed border, close box, no minimise or maximise
    FixedToolWindow, // narrow title bar with a close box only, no task-bar button
};

enum class Placement { CentreScreen, SystemChooses };

// A top-level window: its controls in tab order, its menu bar, and the state a
// view mirrors. The window does not own its controls; the class that derives
// from it holds them as members and registers them.
class Window {
public:
    explicit Window(std::string name) : m_name(std::move(name)) {}
    virtual ~Window() { destroyed.emit(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }

    [[nodiscard]] const std::string& title() const { return m_title; }
    void set_title(std::string t) {
        update_property(m_title, std::move(t), changed, Property::Title);
    }

    // The designed client area, in twips.
    [[nodiscard]] int client_width() const { return m_client_width; }
    [[nodiscard]] int client_height() const { return m_client_height; }
    void set_client_size(int width, int height) {
        m_client_width = width;
        m_client_height = height;
        changed.emit(Property::Geometry);
    }
    // The outer size, frame included, once the program sets it; until then the
    // frame wraps the client area.
    [[nodiscard]] std::optional<int> outer_width() const { return m_outer_width; }
    [[nodiscard]] std::optional<int> outer_height() const { return m_outer_height; }
    void set_outer_width(int v) {
        update_property(m_outer_width, std::optional<int>(v), changed, Property::Geometry);
    }
    void set_outer_height(int v) {
        update_property(m_outer_height, std::optional<int>(v), changed, Property::Geometry);
    }

    [[nodiscard]] std::optional<Colour> background() const { return m_background; }
    void set_background(std::optional<Colour> c) {
        update_property(m_background, c, changed, Property::Background);
    }

    [[nodiscard]] const Font& font() const { return m_font; }
    void set_font(const Font& f) { update_property(m_font, f, changed, Property::Font); }

    [[nodiscard]] Frame frame() const { return m_frame; }
    void set_frame(Frame f) { m_frame = f; }
    [[nodiscard]] Placement placement() const { return m_placement; }
    void set_placement(Placement p) { m_placement = p; }

    [[nodiscard]] const std::vector<Control*>& controls() const { return m_controls; }
    [[nodiscard]] const std::vector<MenuItem*>& menu() const { return m_menu; }
    [[nodiscard]] Control* find(const std::string& control_name) const;
    // The control that has the focus when the window first shows.
    [[nodiscard]] Control* initial_focus() const { return m_initial_focus; }

    [[nodiscard]] bool shown() const { return m_shown; }
    // Not modal; showing an open window only brings it forward.
    void show();
    void hide();
    // The learner used the close box; by default that is close().
    void close_by_user();
    // Ends the window's life on screen; the owner decides what to do with it.
    void close();
    [[nodiscard]] bool closed() const { return m_closed; }

    std::function<void()> on_close_box;
    // The learner pressed Esc in the window; unset, Esc means nothing.
    void escape_by_user() {
        if (on_escape)
            on_escape();
    }
    std::function<void()> on_escape;
    // The session ends (the user logs off, the computer shuts down): what
    // must be kept is kept before this returns, as the program may get no
    // other chance.
    void session_end_by_system() {
        if (on_session_end)
            on_session_end();
    }
    std::function<void()> on_session_end;

    Signal<Property> changed;
    Signal<> raise_requested;
    Signal<> closing;
    Signal<> destroyed;

protected:
    void add_control(Control& c) { m_controls.push_back(&c); }
    void add_menu_item(MenuItem& m) { m_menu.push_back(&m); }
    void set_initial_focus(Control& c) { m_initial_focus = &c; }

private:
    std::string m_name;
    std::string m_title;
    int m_client_width = 0;
    int m_client_height = 0;
    std::optional<int> m_outer_width;
    std::optional<int> m_outer_height;
    std::optional<Colour> m_background;
    Font m_font;
    Frame m_frame = Frame::FixedSingle;
    Placement m_placement = Placement::CentreScreen;
    std::vector<Control*> m_controls;
    std::vector<MenuItem*> m_menu;
    Control* m_initial_focus = nullptr;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace kiv::toolkit
