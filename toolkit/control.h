#pragma once

#include "toolkit/base_names.h"
#include "toolkit/signal.h"

#include <optional>
#include <string>
#include <utility>

namespace kiv::toolkit {

// Which property of a control or window changed; views re-read just that
// property.
enum class Property {
    Geometry,
    Visible,
    Enabled,
    Text,
    Background,
    Foreground,
    Font,
    ToolTip,
    Graphic,
    Checked,
    Value,
    Title,
};

// The one setter of every model property: views hear of a change only when
// the value really changed.
template <typename T, typename U>
void update_property(T& field, U&& value, Signal<Property>& changed, Property p) {
    if (field == value)
        return;
    field = std::forward<U>(value);
    changed.emit(p);
}

// Whether a change made by the program runs the control's handler.
enum class Notify { No, Yes };

enum class ControlKind {
    ListBox,
    Button,
    TextBox,
    Label,
    PictureBox,
    OptionButton,
    Slider,
};

// What every control of a window has: a name for tests ("Slowo(0)"), a place
// in twips, colours (none means the platform's default), a font, a tooltip and
// an accessible name. Change notification is per property.
class Control {
public:
    Control(ControlKind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    [[nodiscard]] ControlKind kind() const { return m_kind; }
    [[nodiscard]] const std::string& name() const { return m_name; }

    [[nodiscard]] const Rect& geometry() const { return m_geometry; }
    void set_geometry(const Rect& r) { update(m_geometry, r, Property::Geometry); }
    void set_left(int v) { set_geometry({v, m_geometry.top, m_geometry.width, m_geometry.height}); }
    void set_top(int v) { set_geometry({m_geometry.left, v, m_geometry.width, m_geometry.height}); }
    void set_width(int v) { set_geometry({m_geometry.left, m_geometry.top, v, m_geometry.height}); }
    void set_height(int v) { set_geometry({m_geometry.left, m_geometry.top, m_geometry.width, v}); }

    [[nodiscard]] bool visible() const { return m_visible; }
    void set_visible(bool v) { update(m_visible, v, Property::Visible); }

    [[nodiscard]] bool enabled() const { return m_enabled; }
    void set_enabled(bool v) { update(m_enabled, v, Property::Enabled); }

    [[nodiscard]] std::optional<Colour> background() const { return m_background; }
    void set_background(std::optional<Colour> c) { update(m_background, c, Property::Background); }

    [[nodiscard]] std::optional<Colour> foreground() const { return m_foreground; }
    void set_foreground(std::optional<Colour> c) { update(m_foreground, c, Property::Foreground); }

    [[nodiscard]] const Font& font() const { return m_font; }
    void set_font(const Font& f) { update(m_font, f, Property::Font); }
    void set_font_name(const std::string& name) {
        Font f = m_font;
        f.name = name;
        set_font(f);
    }
    void set_font_size(double points) {
        Font f = m_font;
        f.size_points = points;
        set_font(f);
    }

    [[nodiscard]] const std::string& tooltip() const { return m_tooltip; }
    void set_tooltip(std::string t) { update(m_tooltip, std::move(t), Property::ToolTip); }

    // What a screen reader says for the control, in the learner's language.
    [[nodiscard]] const std::string& accessible_name() const { return m_accessible_name; }
    void set_accessible_name(std::string n) { m_accessible_name = std::move(n); }

    // Never shown on screen: working storage that views do not mirror.
    [[nodiscard]] bool storage_only() const { return m_storage_only; }
    void set_storage_only(bool v) { m_storage_only = v; }

    Signal<Property> changed;

protected:
    template <typename T, typename U> void update(T& field, U&& value, Property p) {
        update_property(field, std::forward<U>(value), changed, p);
    }

private:
    ControlKind m_kind;
    std::string m_name;
    Rect m_geometry;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_storage_only = false;
    std::optional<Colour> m_background;
    std::optional<Colour> m_foreground;
    Font m_font;
    std::string m_tooltip;
    std::string m_accessible_name;
};

} // namespace kiv::toolkit
