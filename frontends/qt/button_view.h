#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/button.h"

#include <QPushButton>

namespace kiv::toolkit::qt {

// A push button that also answers Enter and Return while it has the focus,
// as a command button does on Windows, not only inside dialogs. A coloured
// one paints its face in exactly its colour, where a style would shade it.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    void set_coloured(bool coloured);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_coloured = false;
};

// A command button painted in the model's background colour (the style must
// be one that paints QPalette::Button, such as Fusion).
class ButtonView : public ControlView {
public:
    ButtonView(Button& model, QWidget& client);

    [[nodiscard]] QPushButton* button() const { return static_cast<QPushButton*>(widget()); }

protected:
    void property_changed(Property p) override;
    [[nodiscard]] QPalette::ColorRole background_role() const override { return QPalette::Button; }
    [[nodiscard]] QPalette::ColorRole foreground_role() const override {
        return QPalette::ButtonText;
    }

private:
    Button* m_button;
};

} // namespace kiv::toolkit::qt
