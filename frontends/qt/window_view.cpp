#include "frontends/qt/window_view.h"

#include "frontends/qt/make_view.h"
#include "frontends/qt/qt_conversions.h"
#include "toolkit/base_names.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace kiv::toolkit::qt {
namespace {

Qt::WindowFlags flags_for(Frame frame) {
    const Qt::WindowFlags fixed =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (frame == Frame::FixedToolWindow)
        return Qt::Tool | fixed;
    return Qt::Window | fixed | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace

WindowView::WindowView(Window& model)
    : QMainWindow(nullptr, flags_for(model.frame())), m_model(&model), m_client(new QWidget(this)) {
    setObjectName(to_qstring(model.name()));
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    // The window is as large as its menu bar and client area, and no larger
    // or smaller: the learner cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    build_menu();
    build_controls();
    // Windows' WM_QUERYENDSESSION, as the session manager asks it.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, this, [this] {
            if (m_model)
                m_model->session_end_by_system();
        });
    for (Property p : {Property::Title, Property::Background, Property::Font, Property::Geometry})
        window_changed(p);

    m_connections.listen(model.changed, [this](Property p) { window_changed(p); });
    m_connections.listen(model.raise_requested, [this] {
        show_or_hide();
        raise();
        activateWindow();
    });
    m_connections.listen(model.closing, [this] { window_closing(); });
    m_connections.listen(model.destroyed, [this] { window_destroyed(); });

    show_or_hide();
}

WindowView::~WindowView() {
    // The control views go before the widgets they point at.
    m_views.clear();
}

QWidget* WindowView::native_control(const std::string& control_name) const {
    for (const auto& view : m_views)
        if (view->model() && view->model()->name() == control_name)
            return view->widget();
    return nullptr;
}

void WindowView::build_menu() {
    if (m_model->menu().empty())
        return;
    for (MenuItem* item : m_model->menu()) {
        QAction* action = menuBar()->addAction(to_qstring(item->caption()));
        action->setObjectName(to_qstring(item->name()));
        connect(action, &QAction::triggered, this, [this, item] {
            if (m_model)
                item->click_by_user();
        });
    }
}

void WindowView::build_controls() {
    QWidget* previous = nullptr;
    for (Control* control : m_model->controls()) {
        if (control->storage_only())
            continue;
        auto view = with_kind(*control, [this](auto& kind) { return make_view(kind, *m_client); });
        if (!view)
            continue;
        // Tab order is the order the window lists its controls in.
        if (previous)
            setTabOrder(previous, view->widget());
        previous = view->widget();
        m_views.push_back(std::move(view));
    }
}

void WindowView::window_changed(Property p) {
    if (!m_model)
        return;
    switch (p) {
    case Property::Title:
        setWindowTitle(to_qstring(m_model->title()));
        break;
    case Property::Background:
        set_palette_colour(*m_client, QPalette::Window, m_model->background());
        break;
    case Property::Font:
        m_client->setFont(to_qfont(m_model->font()));
        break;
    case Property::Geometry:
        apply_size();
        break;
    case Property::Visible:
        show_or_hide();
        break;
    default:
        break;
    }
}

QSize WindowView::frame_extent() const {
    // Known once the platform window exists, or only once a window manager
    // has framed it; there is none under a bare X server.
    if (!testAttribute(Qt::WA_WState_Created))
        return {0, 0};
    return frameGeometry().size() - geometry().size();
}

void WindowView::apply_size() {
    if (!m_model)
        return;
    const QSize frame = frame_extent();
    int width = twips_to_pixels(m_model->client_width());
    int height = twips_to_pixels(m_model->client_height());
    // An outer size counts the frame and, for the height, the menu bar; the
    // client area gets what is left.
    if (m_model->outer_width())
        width = twips_to_pixels(*m_model->outer_width()) - frame.width();
    if (m_model->outer_height()) {
        const int bar = m_model->menu().empty() ? 0 : menuBar()->sizeHint().height();
        height = twips_to_pixels(*m_model->outer_height()) - frame.height() - bar;
    }
    m_client->setFixedSize(std::max(width, 0), std::max(height, 0));
    // Resize now, not at the next layout pass, so that centring sees the
    // new size.
    layout()->activate();
    m_frame_seen = frame;
}

void WindowView::centre_on_screen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer = frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    move(outer.topLeft());
}

void WindowView::show_or_hide() {
    if (!m_model)
        return;
    if (!m_model->shown()) {
        hide();
        return;
    }
    if (isVisible())
        return;
    if (!m_shown_before) {
        // Creating the platform window first tells the frame's size where
        // the platform knows it before showing.
        create();
        apply_size();
        if (m_model->placement() == Placement::CentreScreen) {
            ensurePolished();
            layout()->activate();
            centre_on_screen();
        }
    }
    show();
}

void WindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown_before || !m_model)
        return;
    m_shown_before = true;
    // Where no event tells us that the frame has come, look again shortly.
    for (int delay : {0, 100, 400})
        QTimer::singleShot(delay, this, [this] { check_frame(); });
    if (const Control* focus = m_model->initial_focus())
        if (QWidget* w = native_control(focus->name()))
            w->setFocus(Qt::OtherFocusReason);
}

bool WindowView::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        check_frame();
        break;
    default:
        break;
    }
    return handled;
}

void WindowView::check_frame() {
    // A window manager frames the window after it is shown, often without
    // moving or resizing what Qt calls the window: the outer size must then
    // give the frame its share, and a centred window is centred again with
    // its frame.
    if (!m_model || frame_extent() == m_frame_seen)
        return;
    apply_size();
    if (m_model->placement() == Placement::CentreScreen)
        centre_on_screen();
}

void WindowView::closeEvent(QCloseEvent* event) {
    if (!m_model) {
        event->accept();
        return;
    }
    // The close box is the learner's request; the model decides, and a window
    // that really closes tells us through closing.
    event->ignore();
    m_model->close_by_user();
}

void WindowView::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the window when no control took it, as a dialog's IDCANCEL
    // does on Windows.
    if (m_model && m_model->on_escape && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        m_model->escape_by_user();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WindowView::window_closing() {
    // A closed window never shows again: its controls stop being mirrored.
    hide();
    for (const auto& view : m_views)
        view->detach();
}

void WindowView::window_destroyed() {
    // The window's controls are already gone with the class that held them.
    for (const auto& view : m_views)
        view->forget_model();
    m_connections.clear();
    m_model = nullptr;
    hide();
}

} // namespace kiv::toolkit::qt
