#include "frontends/qt/picture_box_view.h"

#include "frontends/qt/qt_conversions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace kiv::toolkit::qt {

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {
    // The sunken border of a Windows picture box; the picture starts inside it.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A picture box is a tab stop, as it is on Windows. Tab only: a mouse
    // click enlarges the picture without taking the focus from the list the
    // learner works in.
    setFocusPolicy(Qt::TabFocus);
}

void PictureWidget::set_picture(Picture picture) {
    m_picture = std::move(picture);
    m_image = to_qimage(m_picture);
    m_scaled = QImage();
    update();
}

void PictureWidget::set_fit(PictureFit fit) {
    if (fit == m_fit)
        return;
    m_fit = fit;
    update();
}

QRect PictureWidget::picture_rect() const {
    const QRect inside = contentsRect();
    const Rect place =
        picture_place(m_fit, m_image.width(), m_image.height(), inside.width(), inside.height());
    return {inside.left() + place.left, inside.top() + place.top, place.width, place.height};
}

const QImage& PictureWidget::image_at(QSize size) {
    if (size == m_image.size())
        return m_image;
    // Scaled for the screen's own pixels, so that a high-DPI screen gets
    // all the detail it can show.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size) * ratio).toSize();
    if (m_scaled.isNull() || m_scaled.size() != device) {
        m_scaled = m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
    }
    return m_scaled;
}

void PictureWidget::set_pressable(bool pressable) {
    m_pressable = pressable;
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (!m_image.isNull()) {
        const QRect place = picture_rect();
        painter.setClipRect(inside);
        painter.drawImage(place.topLeft(), image_at(place.size()));
        painter.setClipping(false);
    }
    if (hasFocus()) {
        // Over the picture, so that a keyboard learner sees where Space goes.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inside.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release inside the box, as for a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void PictureWidget::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    if (!press || event->modifiers() != Qt::NoModifier || !m_pressable) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        Q_EMIT clicked();
}

PictureBoxView::PictureBoxView(PictureBox& model, QWidget& client)
    : ControlView(model, new PictureWidget(&client)), m_box(&model) {
    connect(picture(), &PictureWidget::clicked, this, [this] {
        if (this->model())
            m_box->click_by_user();
    });
    // Handlers are assigned when the window is built, before any view.
    picture()->set_pressable(static_cast<bool>(model.on_click));
    read_all_properties();
}

void PictureBoxView::property_changed(Property p) {
    if (p == Property::Graphic && model()) {
        picture()->set_fit(m_box->fit());
        picture()->set_picture(m_box->picture());
    } else
        ControlView::property_changed(p);
}

} // namespace kiv::toolkit::qt
