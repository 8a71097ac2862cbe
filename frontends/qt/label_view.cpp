#include "frontends/qt/label_view.h"

#include "frontends/qt/accessibility.h"
#include "frontends/qt/qt_conversions.h"

#include <QTimer>

namespace kiv::toolkit::qt {

LabelView::LabelView(Label& model, QWidget& client)
    : ControlView(model, new QLabel(&client)), m_label(&model) {
    QLabel* w = label();
    w->setTextFormat(Qt::PlainText);
    w->setWordWrap(true);
    w->setAlignment(Qt::AlignTop | (model.centred() ? Qt::AlignHCenter : Qt::AlignLeft));
    read_all_properties();
    if (model.live_status())
        m_live = std::make_unique<LiveStatus>(model, [this] {
            if (m_speaking_queued)
                return;
            m_speaking_queued = true;
            QTimer::singleShot(0, this, &LabelView::speak_status);
        });
}

void LabelView::speak_status() {
    m_speaking_queued = false;
    if (m_live && model())
        announce(*label(), to_qstring(m_live->take()));
}

void LabelView::property_changed(Property p) {
    if (p == Property::Text && model()) {
        const QString caption = to_qstring(m_label->caption());
        label()->setText(caption);
        // A screen reader reads a label by its name: the name is what the
        // label shows, and renaming tells it that the caption changed.
        label()->setAccessibleName(caption);
    } else {
        ControlView::property_changed(p);
    }
}

} // namespace kiv::toolkit::qt
