/*
 * Owns the view of each added window through an entry that holds the window pointer, a guarded
 * pointer to its view, and scoped connections that remove the entry when the window closes or is
 * destroyed. Removal deletes the view with deleteLater, so a close from inside the view's own
 * handler never frees it mid-call. The destructor deletes the views still listed and then flushes
 * the deferred deletions.
 */
#include "frontends/qt/desktop.h"

#include "frontends/qt/accessibility.h"
#include "toolkit/base_names.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

namespace kiv::toolkit::qt {

Desktop::Desktop() {
    install_accessibility_hooks();
}

Desktop::~Desktop() {
    // A QPointer whose view is already gone yields null, and deleting null does nothing.
    for (auto& entry : m_entries)
        delete entry.view.data();
    m_entries.clear();
    // Views of windows that went earlier are deleted later; later is now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Desktop::add(Window& window) {
    // A second add for the same window is ignored, so its signals never connect twice.
    if (view(window))
        return;
    Entry entry{&window, new WindowView(window), {}, {}};
    entry.closing = window.closing.connect_scoped([this, w = &window] { remove(w); });
    entry.destroyed = window.destroyed.connect_scoped([this, w = &window] { remove(w); });
    m_entries.push_back(std::move(entry));
}

void Desktop::remove(const Window* window) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [window](const Entry& e) { return e.window == window; });
    if (it == m_entries.end())
        return;
    if (it->view)
        it->view->deleteLater();
    // Erasing ends the entry's connections, the running one included: the
    // signal skips a slot freed during its round.
    m_entries.erase(it);
}

WindowView* Desktop::view(const Window& window) const {
    for (const auto& entry : m_entries)
        if (entry.window == &window)
            return entry.view.data();
    return nullptr;
}

int Desktop::run() {
    return QApplication::exec();
}

void Desktop::quit(int exit_code) {
    QCoreApplication::exit(exit_code);
}

void Desktop::post(std::function<void()> task) {
    // A queued invocation on the application object runs the task in that object's thread once its
    // event loop reaches it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

Rect Desktop::work_area() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, an empty rectangle is returned.
    if (!screen)
        return {};
    const QRect r = screen->availableGeometry();
    return {pixels_to_twips(r.left()), pixels_to_twips(r.top()), pixels_to_twips(r.width()),
            pixels_to_twips(r.height())};
}

} // namespace kiv::toolkit::qt
