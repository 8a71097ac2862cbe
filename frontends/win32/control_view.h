#pragma once

// Private to the views' .cpp files: the base of the view of every control
// kind, and the factory for each kind.

#include "frontends/win32/native.h"
#include "toolkit/control.h"
#include "toolkit/control_kinds.h"
#include "toolkit/signal.h"

#include <memory>
#include <string>
#include <utility>

namespace kiv::toolkit::win32 {

// One adapter per control kind. It reads the model's state when created,
// re-reads one property at each change, and forwards only what the learner
// did: changes made by the program never come back to the model.
class ControlView {
public:
    ControlView(Control& model, ViewHost& host, int id) : m_model(model), m_host(host), m_id(id) {}
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    // Creates the native control (and the hidden label that names it) and
    // subscribes to the model. A control that starts a group ends the arrow
    // key navigation of the option buttons before it.
    void create(bool starts_group);
    // Places the control and sets its font for the window's current DPI.
    void relayout();
    // The window closes: undo what the view set on the model, stop listening
    // and make no more calls into the model.
    void detach();
    // The model is being destroyed with its window: never touch it again.
    void forget_model();

    [[nodiscard]] HWND hwnd() const { return m_hwnd; }
    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] Control& model() const { return m_model; }

    // WM_COMMAND notification code from the control.
    virtual void command(int /*code*/) {}
    // WM_HSCROLL request code from the control.
    virtual void scroll(int /*code*/) {}
    // WM_DRAWITEM for owner-drawn controls; false when not drawn here.
    virtual bool draw(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // WM_CTLCOLOR*: sets the DC's colours and returns the background brush.
    virtual HBRUSH colours(HDC dc);
    // The learner pressed Enter while this control had the focus.
    virtual void enter_pressed() {}

protected:
    // The window class and the styles of this kind; WS_CHILD, visibility,
    // the tab stop and the group flag are added by create().
    struct NativeClass {
        const wchar_t* class_name;
        DWORD style;
        DWORD ex_style;
        bool tab_stop;
        // Whether the window text shows on screen; otherwise it carries the
        // accessible name.
        bool text_shown;
        // Whether a hidden label before the control names it for screen
        // readers (a control whose shown text does not name it).
        bool name_label;
    };
    [[nodiscard]] virtual NativeClass native_class() const = 0;
    // The state a new control takes over from the model.
    virtual void initialise() {}
    // A property other than geometry, visibility, enabled state, font and
    // tooltip changed.
    virtual void property_changed(Property /*p*/) {}
    // Subscribes to the signals of the kind's own model, with listen().
    virtual void listen_to_model() {}
    // Undoes what the view set on a live model besides its subscriptions.
    virtual void release_model() {}
    // Subscribes to a model signal until the view lets go of the model.
    template <typename Sig, typename Slot> void listen(Sig& signal, Slot slot) {
        m_connections.listen(signal, std::move(slot));
    }
    // Background when the model has none.
    [[nodiscard]] virtual COLORREF default_background() const;
    [[nodiscard]] virtual COLORREF default_foreground() const;

    [[nodiscard]] ViewHost& host() const { return m_host; }
    [[nodiscard]] bool attached() const { return m_attached; }
    void set_text(const std::string& text);
    [[nodiscard]] COLORREF background() const;
    [[nodiscard]] COLORREF foreground() const;

    // Set while the view pushes a model change into the control, so that a
    // notification the control may send is not taken for the learner's.
    bool m_mirroring = false;

private:
    void on_changed(Property p);

    Control& m_model;
    ViewHost& m_host;
    int m_id;
    HWND m_hwnd = nullptr;
    HWND m_name_label = nullptr;
    Connections m_connections;
    bool m_attached = false;
};

// The adapter of each kind of control, in its window (the host) with its own
// id: one overload per kind of toolkit/control_kinds.h, each in its kind's
// file, and the window view picks the overload by the control's class.
std::unique_ptr<ControlView> make_view(ListBox& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(Button& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(OptionButton& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(TextBox& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(Label& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(PictureBox& model, ViewHost& host, int id);
std::unique_ptr<ControlView> make_view(Slider& model, ViewHost& host, int id);

// Keeps the m_mirroring flag set for one scope.
class Mirroring {
public:
    explicit Mirroring(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Mirroring() { m_flag = m_old; }
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace kiv::toolkit::win32
