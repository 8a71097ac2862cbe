// The smallest Qt window program: it shows an empty main window and, like
// `kiv --quit-after-first-paint`, ends right after the window's first paint.
// Start-up comparisons measure kiv against it.
//
// With --text the window also has what any window with words in it pays for:
// kiv's menu bar ("Exit", "Color") and one line of Cyrillic text in Times New
// Roman. Set against kiv, it separates the cost of fonts, text and the menu
// bar, which every such program has, from the cost of kiv's own work.
#include "frontends/qt/quit_after_first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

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
    kiv::toolkit::qt::QuitAfterFirstPaint paint_watch;
    window.installEventFilter(&paint_watch);
    window.show();
    return QApplication::exec();
}
