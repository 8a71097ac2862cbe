/*
 * Shows a Label model in a QLabel as plain, wrapped, top-aligned text, left-aligned or centred as
 * the model says at construction.
 */
#include "toolkit/qt/label_view.h"

#include "toolkit/qt/qt_conversions.h"

namespace kiv::toolkit::qt {

LabelView::LabelView(Label& model, QWidget& client)
    : ControlView(model, new QLabel(&client)), m_label(&model) {
    QLabel* w = label();
    w->setTextFormat(Qt::PlainText);
    w->setWordWrap(true);
    w->setAlignment(Qt::AlignTop | (model.centred() ? Qt::AlignHCenter : Qt::AlignLeft));
    read_all_properties();
}

void LabelView::property_changed(Property p) {
    // Only the caption is handled here; every other property goes to the base view.
    if (p == Property::Text && model())
        label()->setText(to_qstring(m_label->caption()));
    else
        ControlView::property_changed(p);
}

} // namespace kiv::toolkit::qt
