// The generic views, each once, on a small window made for the purpose: what
// the learner does reaches the model, what the program does reaches the
// widget and runs no handler, and views and models may end in either order.
#include "frontends/qt/desktop.h"
#include "frontends/qt/screen_fonts.h"
#include "frontends/qt/window_view.h"
#include "support/qt_helpers.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

namespace tk = kiv::toolkit;
using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::pixel;
using kiv::test_support::qcolour;
using kiv::test_support::shown_selection;
using tk::qt::WindowView;

namespace {

// One control of every kind, a storage list, a menu command; each handler
// counts its runs.
class Sampler : public tk::Window {
public:
    // Builds the model only: a WindowView made afterwards in init reads these settings when it
    // creates its widgets. Sizes here are in the model's units, 15 to a pixel, so 4500 by 3000
    // becomes the 300 by 200 client area that window_frame_size_menu_and_close_box checks.
    Sampler() : Window("Sampler") {
        set_title("Образец");
        set_client_size(4500, 3000);
        set_background(tk::rgb(0, 0, 128));

        list.set_geometry({150, 150, 1500, 1200});
        list.set_accessible_name("Списък");
        list.add_all({"едно", "две", "три"});
        list.on_click = [this] { ++list_runs; };
        // A storage-only, hidden list gets no widget at all, which list_follows_single_changes
        // confirms. Tab also passes over it, from list straight to button.
        store.set_storage_only(true);
        store.set_visible(false);
        store.add("скрито");

        button.set_geometry({1800, 150, 1200, 375});
        button.set_caption("Бутон");
        button.set_background(tk::rgb(255, 128, 0));
        button.on_click = [this] { ++button_runs; };

        // The centred single-line box reads "ДА" like the verdict line. page is its multi-line
        // twin, given CR LF line ends here so that text_boxes_and_label can see them turned into
        // plain newlines.
        line.set_geometry({1800, 600, 1200, 375});
        line.set_centred(true);
        line.set_text("ДА");
        page.set_geometry({150, 1500, 1500, 900});
        page.set_multi_line(true);
        page.set_text("ред 1\r\nред 2");

        caption.set_geometry({3150, 150, 1200, 375});
        caption.set_caption("Надпис");
        caption.set_centred(true);

        picture.set_geometry({3150, 600, 600, 600});
        picture.set_background(tk::rgb(10, 20, 30));
        picture.on_click = [this] { ++picture_runs; };

        // Each option stands 300 units (20 pixels) below the one before: the first at 1050, the
        // second at 1350. Each handler counts into its own slot of option_runs, so the test can
        // tell which button's handler ran.
        for (std::size_t i = 0; i < options.size(); ++i) {
            options[i].set_geometry({1800, 1050 + 300 * static_cast<int>(i), 1200, 285});
            options[i].set_caption(i == 0 ? "първи" : "втори");
            options[i].on_click = [this, i] { ++option_runs[i]; };
        }
        // The two buttons are grouped before either is checked. Checking options[0] therefore
        // leaves options[1] unchecked, and the view shows this design choice without running any
        // handler.
        tk::OptionButton::group({&options[0], &options[1]});
        options[0].set_checked(true);

        slider.set_geometry({1800, 1800, 2400, 315});
        slider.set_accessible_name("Плъзгач");
        slider.on_scroll = [this] { ++slider_runs; };

        command.on_click = [this] { ++command_runs; };

        // The order of add_control is the tab order checked in tab_order_and_initial_focus: list
        // first, then button, with store skipped because it has no widget.
        add_control(list);
        add_control(store);
        add_control(button);
        add_control(line);
        add_control(page);
        add_control(caption);
        add_control(picture);
        add_control(options[0]);
        add_control(options[1]);
        add_control(slider);
        add_menu_item(command);
        set_initial_focus(list);
    }

    // Each control's name is what control_widget and native_control look up, and what the view
    // gives the widget as its object name.
    tk::ListBox list{"list"};
    tk::ListBox store{"store"};
    tk::Button button{"button"};
    tk::TextBox line{"line"};
    tk::TextBox page{"page"};
    tk::Label caption{"caption"};
    tk::PictureBox picture{"picture"};
    std::array<tk::OptionButton, 2> options{tk::OptionButton{"option(0)"},
                                            tk::OptionButton{"option(1)"}};
    tk::Slider slider{"slider"};
    tk::MenuItem command{"command", "Команда"};

    // Handler run counters. The tests compare them before and after each learner action or program
    // change to prove which one ran a handler.
    int list_runs = 0;
    int button_runs = 0;
    int picture_runs = 0;
    std::array<int, 2> option_runs{};
    int slider_runs = 0;
    int command_runs = 0;
};

// Builds a two by two image. Its pixels are listed row by row in the order
// picture_is_drawn_unscaled_at_top_left expects them at the picture's corner: red, green, then
// blue, white.
tk::Picture two_by_two() {
    auto image = std::make_shared<tk::Image>();
    image->width = 2;
    image->height = 2;
    image->pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return image;
}

} // namespace

class TestAdapters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void slider_runs_its_handler_only_for_the_learner_data();
    void slider_runs_its_handler_only_for_the_learner();
    void slider_drag_moves_the_model();
    void option_buttons();
    void picture_is_drawn_unscaled_at_top_left();
    void picture_click();
    void button_keys_and_disabled_colour();
    void list_follows_single_changes();
    void list_keeps_the_model_selection_against_ctrl_click();
    void text_boxes_and_label();
    void window_frame_size_menu_and_close_box();
    void tab_order_and_initial_focus();
    void model_destroyed_before_view();
    void view_destroyed_before_model();
    void view_follows_a_closing_window();
    void view_outlives_its_window_safely();
    void screen_fonts_list_the_installed_families();

private:
    template <typename W> W* find(const char* name) const {
        return control_widget<W>(*m_view, name);
    }

    std::unique_ptr<Sampler> m_model;
    std::unique_ptr<WindowView> m_view;
};

// Fusion fixes the style, so the pixel colours, the slider handle rectangle and the disabled
// palette checked below do not depend on the platform's default style.
void TestAdapters::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
}

// Each test gets a fresh model and view. show() goes through the model, and waiting for exposure
// makes the widgets drawable before pixel checks or clicks.
void TestAdapters::init() {
    m_model = std::make_unique<Sampler>();
    m_view = std::make_unique<WindowView>(*m_model);
    m_model->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The view goes first, so it can let go of the still-living model's signals. The two tests about
// destruction order reverse this order themselves.
void TestAdapters::cleanup() {
    m_view.reset();
    m_model.reset();
}

// Rows of start value, key, expected value and expected handler runs over the range 0 to 255. For
// example, PgUp from 0 lands on 5, and End from 7 lands on 255. Right at 255 leaves the value
// unchanged, so the handler does not run.
void TestAdapters::slider_runs_its_handler_only_for_the_learner_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("runs");
    QTest::newRow("Right") << 0 << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("Left") << 10 << int(Qt::Key_Left) << 9 << 1;
    QTest::newRow("PgUp") << 0 << int(Qt::Key_PageUp) << 5 << 1;
    QTest::newRow("End") << 7 << int(Qt::Key_End) << 255 << 1;
    QTest::newRow("Home") << 7 << int(Qt::Key_Home) << 0 << 1;
    QTest::newRow("Right at the end") << 255 << int(Qt::Key_Right) << 255 << 0;
}

void TestAdapters::slider_runs_its_handler_only_for_the_learner() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(int, runs);
    auto* w = find<QSlider>("slider");
    QVERIFY(w);
    QCOMPARE(w->minimum(), 0);
    QCOMPARE(w->maximum(), 255);
    QCOMPARE(w->orientation(), Qt::Horizontal);

    // This is the program's move: the widget follows, but the counter stays at 0. The key press
    // that follows is the only thing allowed to count.
    m_model->slider.set_value(start);
    QCOMPARE(w->value(), start);
    QCOMPARE(m_model->slider_runs, 0);

    QTest::keyClick(w, static_cast<Qt::Key>(key));
    QCOMPARE(m_model->slider.value(), value);
    QCOMPARE(w->value(), value);
    QCOMPARE(m_model->slider_runs, runs);

    // After the learner's move, a program move to 100 must leave the run count where the key press
    // left it.
    m_model->slider.set_value(100);
    QCOMPARE(w->value(), 100);
    QCOMPARE(m_model->slider_runs, runs);
}

void TestAdapters::slider_drag_moves_the_model() {
    auto* w = find<QSlider>("slider");
    QVERIFY(w);
    // Fills the option the same way QSlider does for itself, so that subControlRect returns the
    // handle's real rectangle. The press then grabs the handle instead of paging the slider.
    QStyleOptionSlider option;
    option.initFrom(w);
    option.orientation = Qt::Horizontal;
    option.minimum = w->minimum();
    option.maximum = w->maximum();
    option.sliderPosition = w->sliderPosition();
    option.sliderValue = w->value();
    const QRect handle =
        w->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, w);
    QTest::mousePress(w, Qt::LeftButton, {}, handle.center());
    // Dragging the handle half the widget's width to the right moves it about half of the 0 to 255
    // range, which is what the check against 100 relies on.
    QTest::mouseMove(w, handle.center() + QPoint(w->width() / 2, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, handle.center() + QPoint(w->width() / 2, 0));
    QVERIFY(m_model->slider.value() > 100);
    QCOMPARE(w->value(), m_model->slider.value());
    QVERIFY(m_model->slider_runs >= 1);
}

void TestAdapters::option_buttons() {
    auto* first = find<QRadioButton>("option(0)");
    auto* second = find<QRadioButton>("option(1)");
    QVERIFY(first && second);
    QCOMPARE(second->text(), QStringLiteral("втори"));
    // The design's choice is on show, and showing ran no handler.
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
    QCOMPARE(m_model->option_runs[0], 0);

    // A learner click moves the check both in the model and in the widgets, and runs only the
    // clicked button's handler.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(m_model->options[1].checked());
    QVERIFY(!m_model->options[0].checked());
    QVERIFY(second->isChecked());
    QVERIFY(!first->isChecked());
    QCOMPARE(m_model->option_runs[1], 1);

    // A click on the button already chosen runs its handler again.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->isChecked());
    QCOMPARE(m_model->option_runs[1], 2);

    // The program's choice shows and runs nothing.
    m_model->options[0].set_checked(true);
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
    QCOMPARE(m_model->option_runs[0], 0);
    QCOMPARE(m_model->option_runs[1], 2);

    m_model->options[0].set_background(tk::rgb(128, 0, 0));
    // The button itself is the swatch: its whole box shows the colour.
    QCOMPARE(pixel(*first, {1, 1}), QColor(128, 0, 0));
}

void TestAdapters::picture_is_drawn_unscaled_at_top_left() {
    auto* w = find<QWidget>("picture");
    QVERIFY(w);
    // The 600 by 600 units of the design, divided by 15, come to 40 by 40 pixels.
    QCOMPARE(w->size(), QSize(40, 40));
    const QColor background(10, 20, 30);
    const QPoint corner = w->contentsRect().topLeft();
    QCOMPARE(pixel(*w, corner), background); // blank: background only

    // A fresh grab is taken after setting the picture so that all the pixel reads below come from
    // one rendering.
    m_model->picture.set_picture(two_by_two());
    const QImage shot = w->grab().toImage();
    QCOMPARE(shot.pixelColor(corner), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(corner + QPoint(1, 0)), QColor(0, 255, 0));
    QCOMPARE(shot.pixelColor(corner + QPoint(0, 1)), QColor(0, 0, 255));
    QCOMPARE(shot.pixelColor(corner + QPoint(1, 1)), QColor(255, 255, 255));
    // Unscaled: the image ends after two pixels.
    QCOMPARE(shot.pixelColor(corner + QPoint(2, 0)), background);
    QCOMPARE(shot.pixelColor(corner + QPoint(0, 2)), background);
    QCOMPARE(shot.pixelColor(w->contentsRect().center()), background);

    // Clearing the picture with nullptr restores the plain background.
    m_model->picture.set_picture(nullptr);
    QCOMPARE(pixel(*w, corner), background);
}

void TestAdapters::picture_click() {
    auto* w = find<QWidget>("picture");
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(m_model->picture_runs, 1);
    QTest::mouseClick(w, Qt::RightButton);
    QCOMPARE(m_model->picture_runs, 1);
    m_model->picture.set_visible(false);
    QVERIFY(!w->isVisible());
}

void TestAdapters::button_keys_and_disabled_colour() {
    auto* w = find<QPushButton>("button");
    QVERIFY(w);
    QCOMPARE(w->text(), QStringLiteral("Бутон"));
    w->setFocus();
    int expected = 0;
    // Space, Return and Enter each count one run, and expected climbs 1, 2, 3; the mouse click
    // then makes it 4. A disabled button must leave it at 4.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(w, key);
        QCOMPARE(m_model->button_runs, ++expected);
    }
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(m_model->button_runs, ++expected);

    // The enabled text colour is taken before disabling, so the disabled text can be shown to
    // differ from it while the button colour stays the same.
    const QColor enabled_text = w->palette().color(QPalette::Active, QPalette::ButtonText);
    m_model->button.set_enabled(false);
    QVERIFY(!w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(m_model->button_runs, expected);
    // Still orange, with greyed text.
    QCOMPARE(w->palette().color(QPalette::Disabled, QPalette::Button), QColor(255, 128, 0));
    QVERIFY(w->palette().color(QPalette::Disabled, QPalette::ButtonText) != enabled_text);
    QCOMPARE(pixel(*w, {4, w->height() / 2}), QColor(255, 128, 0));

    m_model->button.set_caption("Друг");
    QCOMPARE(w->text(), QStringLiteral("Друг"));
}

void TestAdapters::list_follows_single_changes() {
    auto* w = find<QListWidget>("list");
    QVERIFY(w);
    auto& list = m_model->list;
    QCOMPARE(w->count(), 3);
    // Notify::No selects without running the click handler, so list_runs is still 0 at the end of
    // this test.
    list.set_selected(1, tk::Notify::No);
    QCOMPARE(shown_selection(*w), 1);
    // The item pointers are kept so the checks below can prove that each change touched one row
    // instead of rebuilding the list.
    QListWidgetItem* selected_item = w->item(1);
    QListWidgetItem* last_item = w->item(2);

    list.add("четири");
    QCOMPARE(w->count(), 4);
    QCOMPARE(w->item(3)->text(), QStringLiteral("четири"));
    // The other rows are the same items: one change, one row.
    QCOMPARE(w->item(1), selected_item);
    QCOMPARE(w->item(2), last_item);

    // Removing row 0 shifts the selected item from row 1 to row 0. The same item is still
    // selected, now at index 0.
    list.remove(0); // before the selected entry: it stays selected
    QCOMPARE(w->count(), 3);
    QCOMPARE(w->item(0), selected_item);
    QCOMPARE(shown_selection(*w), 0);

    list.set_text(1, "ТРИ");
    QCOMPARE(w->item(1), last_item);
    QCOMPARE(last_item->text(), QStringLiteral("ТРИ"));
    QCOMPARE(shown_selection(*w), 0);

    // The selected item is now at row 0, so this removal deletes it. Both the model and the widget
    // then report -1.
    list.remove(0); // the selected entry: nothing stays selected
    QCOMPARE(shown_selection(*w), -1);
    QCOMPARE(list.selected(), -1);

    list.clear();
    QCOMPARE(w->count(), 0);
    QCOMPARE(m_model->list_runs, 0);

    QVERIFY(!m_view->native_control("store"));
    QVERIFY(!m_view->findChild<QWidget*>(QStringLiteral("store")));
}

void TestAdapters::list_keeps_the_model_selection_against_ctrl_click() {
    auto* w = find<QListWidget>("list");
    QVERIFY(w);
    // A plain click selects row 2 and runs the handler once.
    click_row(*w, 2);
    QCOMPARE(m_model->list.selected(), 2);
    QCOMPARE(m_model->list_runs, 1);
    // Ctrl+click would empty a Qt list's selection; a list box keeps its entry.
    click_row(*w, 2, Qt::ControlModifier);
    QCOMPARE(m_model->list.selected(), 2);
    QCOMPARE(shown_selection(*w), 2);
    QCOMPARE(m_model->list_runs, 1);

    // A disabled list neither changes selection nor moves its shown row.
    m_model->list.set_enabled(false);
    click_row(*w, 0);
    QCOMPARE(m_model->list.selected(), 2);
    QCOMPARE(shown_selection(*w), 2);
}

void TestAdapters::text_boxes_and_label() {
    auto* line = find<QLineEdit>("line");
    auto* page = find<QPlainTextEdit>("page");
    auto* caption = find<QLabel>("caption");
    QVERIFY(line && page && caption);
    QVERIFY(line->isReadOnly());
    QVERIFY(line->alignment() & Qt::AlignHCenter);
    QCOMPARE(line->text(), QStringLiteral("ДА"));
    QVERIFY(page->isReadOnly());
    QCOMPARE(page->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(page->toPlainText(), QStringLiteral("ред 1\nред 2"));
    QCOMPARE(page->document()->blockCount(), 2);
    // A teacher's instruction ends its lines in LF alone: the same lines.
    m_model->page.set_text("ред 1\nред 2\nред 3\n");
    QCOMPARE(page->toPlainText(), QStringLiteral("ред 1\nред 2\nред 3\n"));
    QCOMPARE(page->document()->blockCount(), 4);
    m_model->page.set_text("ред 1\r\nред 2");
    QCOMPARE(caption->text(), QStringLiteral("Надпис"));

    // The learner cannot type into a read-only box.
    QTest::keyClicks(line, QStringLiteral("x"));
    QCOMPARE(line->text(), QStringLiteral("ДА"));
    QCOMPARE(m_model->line.text(), "ДА");

    m_model->line.set_text("НЕ");
    // A plain number is taken as a colour; the palette check below shows that 255 comes out as
    // pure red.
    m_model->line.set_background(255);
    m_model->page.set_foreground(tk::rgb(0, 0, 255));
    m_model->caption.set_caption("Остават: 3");
    QCOMPARE(line->text(), QStringLiteral("НЕ"));
    QCOMPARE(line->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(page->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(caption->text(), QStringLiteral("Остават: 3"));

    // Sizes are whole pixels; the box reports the size it really shows.
    m_model->page.set_font_size(14);
    QCOMPARE(page->font().pixelSize(), 19);
    QCOMPARE(m_model->page.reported_font_size(), 14.25);
    m_model->page.set_font_size(9.75);
    QCOMPARE(page->font().pixelSize(), 13);
    QCOMPARE(m_model->page.reported_font_size(), 9.75);
}

void TestAdapters::window_frame_size_menu_and_close_box() {
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Образец"));
    QCOMPARE(m_view->client_area()->size(), QSize(300, 200));
    QCOMPARE(m_view->client_area()->palette().color(QPalette::Window), QColor(0, 0, 128));
    m_model->set_title("Друго");
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Друго"));

    // The frame width is the difference between the outer and inner widths. An outer width of 4050
    // units is 270 pixels, so the client area gets 270 minus the frame.
    const int frame = m_view->frameGeometry().width() - m_view->width();
    m_model->set_outer_width(4050);
    QCOMPARE(m_view->client_area()->width(), 4050 / 15 - frame);

    QMenuBar* bar = m_view->menuBar();
    QAction* command = bar->actions().value(0);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("Команда"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(command).center());
    QCOMPARE(m_model->command_runs, 1);

    // The close box asks the model: first it refuses, then it closes.
    int asked = 0;
    // While a close-box handler is set, the close is only reported to the model, and the window
    // stays open. Clearing the handler lets the next close() really close the model and hide the
    // view.
    m_model->on_close_box = [&] { ++asked; };
    m_view->close();
    QCOMPARE(asked, 1);
    QVERIFY(m_view->isVisible());
    m_model->on_close_box = nullptr;
    m_view->close();
    QVERIFY(m_model->closed());
    QVERIFY(!m_view->isVisible());
}

void TestAdapters::tab_order_and_initial_focus() {
    auto* list = find<QListWidget>("list");
    // set_initial_focus gave the list the focus when the window was shown.
    QCOMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("button"));
}

void TestAdapters::model_destroyed_before_view() {
    // A QPointer tells whether the widget was deleted along with the model; it must outlive it.
    QPointer<QWidget> button = find<QPushButton>("button");
    QVERIFY(button);
    m_model.reset();
    // The view and its control views drop their model pointers. The click afterwards must reach no
    // handler, since the model is gone.
    QVERIFY(!m_view->model());
    QVERIFY(m_view->control_views().front()->model() == nullptr);
    // The widgets outlive their models quietly.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    m_view->close();
    m_view.reset();
}

void TestAdapters::view_destroyed_before_model() {
    // Destroying the view unsubscribes it from every signal, so all of these subscriber lists are
    // empty afterwards.
    m_view.reset();
    QVERIFY(m_model->changed.empty());
    QVERIFY(m_model->closing.empty());
    QVERIFY(m_model->list.changed.empty());
    QVERIFY(m_model->list.inserted.empty());
    QVERIFY(m_model->list.selection_changed.empty());
    QVERIFY(m_model->slider.changed.empty());
    // The model goes on without a view.
    m_model->list.add("пет");
    m_model->list.set_selected(0);
    m_model->slider.set_value(3);
    QCOMPARE(m_model->list_runs, 1);
}

void TestAdapters::view_follows_a_closing_window() {
    // A desktop keeps a view for each window added to it, and looks the view up by its model.
    tk::qt::Desktop desktop;
    Sampler other;
    desktop.add(other);
    QPointer<WindowView> view = desktop.view(other);
    QVERIFY(view);
    other.show();
    QVERIFY(view->isVisible());
    // Closing hides the view and removes it from the desktop at once. The widget itself lives on
    // until deferred deletes run, which sendPostedEvents below forces.
    other.close();
    QVERIFY(view);
    QVERIFY(!view->isVisible());
    QVERIFY(desktop.view(other) == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view);
    QVERIFY(other.changed.empty());
    QVERIFY(other.list.changed.empty());
    QVERIFY(other.list.inserted.empty());

    // A view whose window is destroyed without closing goes too.
    auto gone = std::make_unique<Sampler>();
    desktop.add(*gone);
    QPointer<WindowView> orphan = desktop.view(*gone);
    gone->show();
    gone.reset();
    QVERIFY(orphan);
    QVERIFY(!orphan->isVisible());
    QVERIFY(orphan->model() == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!orphan);
}

void TestAdapters::view_outlives_its_window_safely() {
    // The view still exists when the window model goes (its owner deletes it
    // later): the control views must neither read nor unsubscribe from the
    // dead models, and the widgets stay readable.
    auto model = std::make_unique<Sampler>();
    auto view = std::make_unique<WindowView>(*model);
    model->show();
    // native_control finds the list while the model lives, but returns null once the model is
    // gone.
    QWidget* list = view->native_control("list");
    QVERIFY(list);
    model.reset();
    QVERIFY(view->model() == nullptr);
    QVERIFY(view->native_control("list") == nullptr);
    QVERIFY(!view->isVisible());
    // Closing a view with no model must not reach the destroyed window's close handler.
    view->close(); // the close box of a window whose model is gone
    view.reset();
}

void TestAdapters::screen_fonts_list_the_installed_families() {
    const auto shared = tk::qt::system_screen_fonts();
    const tk::ScreenFonts& fonts = *shared;
    QVERIFY(fonts.count() > 0);
    bool serif = false;
    for (int i = 0; i < fonts.count(); ++i) {
        QVERIFY(!fonts.name(i).empty());
        // The families must all have names, and one of them must be Liberation Serif, which the
        // test setup is expected to have installed.
        serif = serif || fonts.name(i) == "Liberation Serif";
    }
    // The face that stands in for Times New Roman, from fonts-liberation.
    QVERIFY(serif);
    // Indexes outside 0 to count minus 1 give an empty name in place of failing.
    QVERIFY(fonts.name(-1).empty());
    QVERIFY(fonts.name(fonts.count()).empty());
}

QTEST_MAIN(TestAdapters)
#include "tst_adapters.moc"
