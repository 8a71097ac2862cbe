#pragma once

#include "toolkit/control.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <memory>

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

    // The window closes: undo what the view set on the model, stop listening
    // and never touch the model again.
    void detach();
    // The model is being destroyed with its window: never touch it again.
    void forget_model();

protected:
    ControlView(Control& model, QWidget* widget);

    // Reads the whole state; derived views call it at the end of their
    // constructor, once their widget is set up.
    void read_all_properties();
    // One property changed; re-reads just that one.
    virtual void property_changed(Property p);

    // The palette roles the model's background and text colour go to.
    [[nodiscard]] virtual QPalette::ColorRole background_role() const { return QPalette::Window; }
    [[nodiscard]] virtual QPalette::ColorRole foreground_role() const {
        return QPalette::WindowText;
    }

    // Subscribes to a model signal until the view lets go of the model.
    template <typename Sig, typename Slot> void listen(Sig& signal, Slot slot) {
        m_connections.listen(signal, std::move(slot));
    }
    // Undoes what the view set on a live model besides its subscriptions.
    virtual void release_model() {}

private:
    Control* m_model;
    QPointer<QWidget> m_widget;
    Connections m_connections;
};

} // namespace kiv::toolkit::qt
