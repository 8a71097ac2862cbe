// The real Qt window at the content sizes a list allows, up to the largest
// (32 767 phrases per side): start-up until the first paint, then one
// recording and one withdrawal made by mouse clicks on the real widgets, each
// with the repaint it causes. Prints a table of the median and the slowest of
// several runs, in milliseconds.
//
// Usage: kiv_qt_window_bench [runs] [cycles] [size...]
//        (default: 5 start-ups, each followed by 5 recordings and withdrawals,
//        at 1000 4000 16000 32767 phrases)
// The offscreen platform is used unless QT_QPA_PLATFORM says otherwise.
#include "app/qt/program.h"
#include "frontends/qt/window_view.h"
#include "generated_content.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using kiv::app::StartUpStep;
using kiv::toolkit::qt::WindowView;
using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ms_since(Clock::time_point start) {
    return ms_between(start, Clock::now());
}

// Counts the paint events of every widget, so that a measurement can wait
// until the screen shows what the models hold. A repaint after a click paints
// only the widgets that changed, not their window.
class PaintWatch : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    [[nodiscard]] int paints() const { return m_paints; }

    // Runs the event loop until a paint past `seen` has been processed, or
    // gives up after a second. The repaint manager paints every dirty widget
    // in one go, so the loop returns once all of them are painted.
    bool wait_past(int seen) const {
        QElapsedTimer timer;
        timer.start();
        while (m_paints <= seen && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_paints > seen;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_paints = 0;
};

enum Column {
    LoadStep,
    Views,
    ShowAndPaint,
    StartUp,
    SelectLeft,
    SelectRight,
    Record,
    SelectLine,
    Withdraw,
    column_count
};

const char* const column_titles[column_count] = {
    "load step",   "views",  "show+paint", "start-up", "click left",
    "click right", "record", "click line", "withdraw",
};

QListWidget* list_of(WindowView& view, int index) {
    return qobject_cast<QListWidget*>(view.native_control("Slowo(" + std::to_string(index) + ")"));
}

QPushButton* button_of(WindowView& view, int index) {
    return qobject_cast<QPushButton*>(view.native_control("Uprawl(" + std::to_string(index) + ")"));
}

// Brings the row into view, as the learner scrolls before clicking; the
// scroll and its repaint are not part of what is measured.
QPoint show_row(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    list.scrollToItem(item);
    QCoreApplication::processEvents();
    return list.visualItemRect(item).center();
}

// A click on a list row or a button, until the window has repainted.
template <typename Click> double timed_click(PaintWatch& watch, Click click) {
    const int seen = watch.paints();
    const auto start = Clock::now();
    click();
    if (!watch.wait_past(seen))
        std::fprintf(stderr, "no repaint after a click\n");
    return ms_since(start);
}

using Samples = std::array<std::vector<double>, column_count>;

// Start-up once, then `cycles` recordings and withdrawals at rows spread over
// the lists.
void one_run(const kiv::content::TestContent& content, int cycles, Samples& samples) {
    const auto start = Clock::now();
    auto loaded = start;
    auto views_made = start;
    PaintWatch paints;
    // As main() starts the program, each step timed.
    auto program = std::make_unique<kiv::app::Program>(content, [&](StartUpStep step) {
        if (step == StartUpStep::Loaded)
            loaded = Clock::now();
        else if (step == StartUpStep::ViewsMade)
            views_made = Clock::now();
    });
    if (!paints.wait_past(0))
        std::fprintf(stderr, "the window was never painted\n");
    samples[LoadStep].push_back(ms_between(start, loaded));
    samples[Views].push_back(ms_between(loaded, views_made));
    samples[ShowAndPaint].push_back(ms_since(views_made));
    samples[StartUp].push_back(ms_since(start));
    WindowView* view = &program->main_view();

    QListWidget* left = list_of(*view, 0);
    QListWidget* right = list_of(*view, 1);
    QListWidget* lines = list_of(*view, 2);
    const int n = left->count();
    auto click_at = [](QListWidget& list, QPoint at) {
        return
            [&list, at] { QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at); };
    };
    auto press = [&view](int button) {
        return [&view, button] { QTest::mouseClick(button_of(*view, button), Qt::LeftButton); };
    };

    for (int c = 0; c < cycles; ++c) {
        const int left_row = static_cast<int>((n / 2 + 7919LL * c) % n);
        const int right_row =
            static_cast<int>((right->count() / 3 + 104729LL * c) % right->count());
        samples[SelectLeft].push_back(
            timed_click(paints, click_at(*left, show_row(*left, left_row))));
        samples[SelectRight].push_back(
            timed_click(paints, click_at(*right, show_row(*right, right_row))));
        samples[Record].push_back(timed_click(paints, press(0)));
        if (lines->count() != 1 || left->count() != n - 1)
            std::fprintf(stderr, "the recording did not happen\n");

        samples[SelectLine].push_back(timed_click(paints, click_at(*lines, show_row(*lines, 0))));
        samples[Withdraw].push_back(timed_click(paints, press(1)));
        if (lines->count() != 0 || left->count() != n)
            std::fprintf(stderr, "the withdrawal did not happen\n");
    }

    program.reset();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    int runs = 5;
    int cycles = 5;
    std::vector<int> sizes;
    if (argc > 1)
        runs = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        cycles = std::max(1, std::atoi(argv[2]));
    for (int i = 3; i < argc; ++i)
        sizes.push_back(std::clamp(std::atoi(argv[i]), 1, 32767));
    if (sizes.empty())
        sizes = {1000, 4000, 16000, 32767};

    std::printf("Qt window, platform %s; %d start-ups per size, each followed by %d recordings "
                "and withdrawals: median (slowest) in ms\n",
                qPrintable(QGuiApplication::platformName()), runs, cycles);
    std::printf("%-7s", "phrases");
    for (const char* title : column_titles)
        std::printf(" | %-17s", title);
    std::printf("\n");
    for (int n : sizes) {
        const auto content = kiv::bench::generated_content(n);
        Samples samples;
        for (int r = 0; r < runs; ++r)
            one_run(content, cycles, samples);
        std::printf("%-7d", n);
        for (const auto& values : samples) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.2f (%.2f)", median(values),
                          *std::max_element(values.begin(), values.end()));
            std::printf(" | %-17s", cell);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("peak resident memory of the whole run: %ld KiB\n", peak_rss_kib());
    return 0;
}
