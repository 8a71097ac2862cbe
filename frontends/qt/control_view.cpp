#include "frontends/qt/control_view.h"

#include "frontends/qt/qt_conversions.h"

namespace kiv::toolkit::qt {

ControlView::ControlView(Control& model, QWidget* widget) : m_model(&model), m_widget(widget) {
    widget->setObjectName(to_qstring(model.name()));
    widget->setAccessibleName(to_qstring(model.accessible_name()));
    // The widget's own colours come from the model; the parent's must not
    // show through where the model says "platform default".
    widget->setAutoFillBackground(true);
    listen(model.changed, [this](Property p) { property_changed(p); });
}

ControlView::~ControlView() = default;

void ControlView::detach() {
    if (m_model)
        release_model();
    forget_model();
}

void ControlView::forget_model() {
    m_model = nullptr;
    m_connections.clear();
}

void ControlView::read_all_properties() {
    for (Property p : {Property::Geometry, Property::Enabled, Property::Text, Property::Background,
                       Property::Foreground, Property::Font, Property::ToolTip, Property::Graphic,
                       Property::Checked, Property::Value, Property::Visible})
        property_changed(p);
}

void ControlView::property_changed(Property p) {
    if (!m_model || !m_widget)
        return;
    QWidget& w = *m_widget;
    switch (p) {
    case Property::Geometry:
        w.setGeometry(to_pixels(m_model->geometry()));
        break;
    case Property::Visible:
        w.setVisible(m_model->visible());
        break;
    case Property::Enabled:
        w.setEnabled(m_model->enabled());
        break;
    case Property::Background:
        // Qt's buttons fill from QPalette::Button unless told otherwise; a
        // control's background is whatever role its view paints it in.
        w.setBackgroundRole(background_role());
        set_palette_colour(w, background_role(), m_model->background());
        break;
    case Property::Foreground:
        set_palette_colour(w, foreground_role(), m_model->foreground());
        break;
    case Property::Font:
        w.setFont(to_qfont(m_model->font()));
        break;
    case Property::ToolTip:
        w.setToolTip(to_qstring(m_model->tooltip()));
        w.setAccessibleDescription(to_qstring(m_model->tooltip()));
        break;
    default:
        break;
    }
}

} // namespace kiv::toolkit::qt
