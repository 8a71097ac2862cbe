#pragma once

#include "toolkit/control.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::toolkit::qt {

// Mirrors one control model into one widget: reads its state once, then
// follows its change signals property by property, and hands the learner's
// input back to the model. The widget belongs to the window's client area;
// the view belongs to the window view.
class ControlView : public QObject {
public:
    ~ControlView() override;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    [[nodiscard]] Control* model() const { return m_model; }
    [[nodiscard]] QWidget* widget() const { return m_widget; }

    // The model is being destroyed with its window: never touch it again.
    void forget_model();

protected:
    ControlView(Control& model, QWidget* widget);

    // Reads the whole state; derived views call it at the end of their
    // constructor, once their widget is set up.
    void mirror_all();
    virtual void mirror(Property p);

    // The palette roles the model's background and text colour go to.
    [[nodiscard]] virtual QPalette::ColorRole background_role() const { return QPalette::Window; }
    [[nodiscard]] virtual QPalette::ColorRole foreground_role() const {
        return QPalette::WindowText;
    }

    // Subscribes to a model signal for the life of the view.
    template <typename Sig, typename Slot> void listen(Sig& signal, Slot slot) {
        const auto id = signal.connect(std::move(slot));
        m_disconnects.push_back([&signal, id] { signal.disconnect(id); });
    }

private:
    Control* m_model;
    QPointer<QWidget> m_widget;
    std::vector<std::function<void()>> m_disconnects;
};

// The view for the control's kind, with its widget placed in `client`.
std::unique_ptr<ControlView> make_control_view(Control& model, QWidget& client);

} // namespace kiv::toolkit::qt
