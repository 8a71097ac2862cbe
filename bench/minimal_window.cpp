// The smallest Qt window program: it shows an empty main window and, like
// `kiv --quit-after-first-paint`, ends right after the window's first paint.
// Start-up comparisons measure kiv against it.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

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

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(750, 490);
    QuitAfterFirstPaint paint_watch;
    window.installEventFilter(&paint_watch);
    window.show();
    return QApplication::exec();
}
