#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace kiv::toolkit::qt {

// Installed as an event filter on a window: ends the program right after the
// window's first paint, so that start-up can be timed as a whole process.
// Header only, so that a bare Qt program can use it without Kiv's libraries.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace kiv::toolkit::qt
