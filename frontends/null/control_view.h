#pragma once

#include "toolkit/control_kinds.h"

#include <memory>

namespace kiv::toolkit::null {

// The keys a learner presses on a control with the focus.
enum class Key { Space, Enter, Up, Down, Home, End };

// A control as it would be on screen: shown while its window is open, read
// straight from its model. Its window view tells it when the model goes.
class ControlView {
public:
    explicit ControlView(Control& model);
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    // Null once the model is gone.
    [[nodiscard]] Control* model() const { return m_model; }
    // The window closed: the view shows nothing from now on.
    void detach() { m_attached = false; }
    void forget_model() { m_model = nullptr; }
    [[nodiscard]] bool attached() const { return m_attached && m_model; }
    // Shown, usable, and a kind the keyboard reaches.
    [[nodiscard]] bool takes_focus() const;
    // The learner pressed a key with the focus here; false when the control
    // does nothing with it.
    virtual bool key(Key /*key*/) { return false; }

protected:
    [[nodiscard]] virtual bool tab_stop() const { return true; }

private:
    Control* m_model;
    bool m_attached = true;
};

// The view of one kind: what the learner can do to it by keys.
template <typename Kind> class KindView : public ControlView {
public:
    explicit KindView(Kind& model) : ControlView(model), m_kind(model) {}
    [[nodiscard]] Kind* kind() const { return model() ? &m_kind : nullptr; }

private:
    Kind& m_kind;
};

class WindowView;

std::unique_ptr<ControlView> make_view(ListBox& model, WindowView& window);
std::unique_ptr<ControlView> make_view(Button& model, WindowView& window);
std::unique_ptr<ControlView> make_view(TextBox& model, WindowView& window);
std::unique_ptr<ControlView> make_view(Label& model, WindowView& window);
std::unique_ptr<ControlView> make_view(PictureBox& model, WindowView& window);
std::unique_ptr<ControlView> make_view(OptionButton& model, WindowView& window);
std::unique_ptr<ControlView> make_view(Slider& model, WindowView& window);

} // namespace kiv::toolkit::null
