/*
 * Shows a modal critical box with the text, and tells whether one can be answered; under the
 * offscreen platform it cannot.
 */
#include "app/qt/error_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

namespace kiv::app {

void show_error_box(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kiv"), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("Kiv_Error"));
    box.exec();
}

bool error_box_can_be_answered() {
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

} // namespace kiv::app
