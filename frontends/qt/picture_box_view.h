#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/picture_box.h"

#include <QFrame>
#include <QImage>

namespace kiv::toolkit::qt {

// Paints a picture unscaled from the top-left corner of its inside, cut off
// at the edges, or whole and centred, scaled down smoothly where it is larger
// than the inside; with no picture only the background shows.
class PictureWidget : public QFrame {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent);

    // The widget keeps `picture` so that the pixels it draws stay alive.
    void set_picture(Picture picture);
    [[nodiscard]] const QImage& image() const { return m_image; }
    void set_fit(PictureFit fit);
    // Where the picture is drawn, in the widget's coordinates.
    [[nodiscard]] QRect picture_rect() const;
    // Space or Enter click a box that does something when clicked, as they
    // click a button.
    void set_pressable(bool pressable);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The picture at the size it is drawn, made again only when that changes.
    const QImage& image_at(QSize size);

    Picture m_picture;
    QImage m_image;
    QImage m_scaled;
    PictureFit m_fit = PictureFit::Crop;
    bool m_pressed = false;
    bool m_pressable = false;
};

class PictureBoxView : public ControlView {
public:
    PictureBoxView(PictureBox& model, QWidget& client);

    [[nodiscard]] PictureWidget* picture() const { return static_cast<PictureWidget*>(widget()); }

protected:
    void property_changed(Property p) override;

private:
    PictureBox* m_box;
};

} // namespace kiv::toolkit::qt
