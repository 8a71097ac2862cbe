/*
 * Shows a PictureBox model in a framed widget and turns a left press and release inside it into
 * the model's click. On each Graphic change the view hands the model's picture to the widget. The
 * widget converts it to a QImage once, then paints it unscaled.
 */
#include "toolkit/qt/picture_box_view.h"

#include "toolkit/qt/qt_conversions.h"

#include <QMouseEvent>
#include <QPainter>

namespace kiv::toolkit::qt {

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {
    // The sunken border of a Windows picture box; the picture starts inside it.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}

void PictureWidget::set_picture(Picture picture) {
    m_picture = std::move(picture);
    // Converted here, once, rather than on every paint.
    m_image = to_qimage(m_picture);
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    // Clipped to the frame's inside, so a larger picture is cut off at the box's edges.
    painter.setClipRect(inside);
    painter.drawImage(inside.topLeft(), m_image);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the pending click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release inside the box, as for a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on every release, so a later release on its own is not a click.
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

PictureBoxView::PictureBoxView(PictureBox& model, QWidget& client)
    : ControlView(model, new PictureWidget(&client)), m_box(&model) {
    connect(picture(), &PictureWidget::clicked, this, [this] {
        // Once forget_model has run, the click is dropped.
        if (this->model())
            m_box->click_by_user();
    });
    mirror_all();
}

void PictureBoxView::mirror(Property p) {
    if (p == Property::Graphic && model())
        picture()->set_picture(m_box->picture());
    else
        ControlView::mirror(p);
}

} // namespace kiv::toolkit::qt
