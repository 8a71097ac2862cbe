// The smallest Qt window program: it shows an empty main window and, like
// `kiv --quit-after-first-paint`, ends right after the window's first paint.
// Start-up comparisons measure kiv against it.
//
// With --text the window also has what any window with words in it pays for:
// kiv's menu bar ("Exit", "Color") and one line of Cyrillic text in Times New
// Roman. Set against kiv, it separates the cost of fonts, text and the menu
// bar, which every such program has, from the cost of kiv's own work.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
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
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        window.menuBar()->addAction(QStringLiteral("Exit"));
        window.menuBar()->addAction(QStringLiteral("Color"));
        auto* line = new QLabel(QStringLiteral("Това е релационен тест. Остават: 25"), &window);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(16);
        line->setFont(font);
        window.setCentralWidget(line);
    }
    QuitAfterFirstPaint paint_watch;
    window.installEventFilter(&paint_watch);
    window.show();
    return QApplication::exec();
}
