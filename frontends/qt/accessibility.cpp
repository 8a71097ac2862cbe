#include "frontends/qt/accessibility.h"

#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/read_only_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace kiv::toolkit::qt {
namespace {

QString announcer_name() {
    return QStringLiteral("kiv_announcer");
}

// Qt 6.4 has no call that makes a screen reader speak. Orca speaks a
// notification when it is shown, by its role and name, and keeps the focus
// where it was; this hidden widget is that notification, one per window.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window) : QWidget(window) {
        setObjectName(announcer_name());
        setAttribute(Qt::WA_DontShowOnScreen);
        hide();
    }
    QString spoken;
};

class AnnouncerInterface : public QAccessibleWidget {
public:
    explicit AnnouncerInterface(Announcer* a) : QAccessibleWidget(a, QAccessible::Notification) {}
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // Orca speaks a notification's description after its name: none.
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->spoken;
        return {};
    }
};

QAccessibleInterface* make_interface(const QString&, QObject* object) {
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new AnnouncerInterface(announcer);
    // A frame would be spoken as a frame: a picture box is a picture.
    if (auto* picture = qobject_cast<PictureWidget*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto* line = dynamic_cast<ReadOnlyLine*>(object))
        return make_read_only_line_interface(line);
    return nullptr;
}

// The widget whose selection changes go untold for now, and the handler that
// had the events before this one (none: then Qt's own bridge has them).
QWidget* g_untold_selection = nullptr;
QAccessible::UpdateHandler g_next_handler = nullptr;

void pass_on(QAccessibleEvent* event) {
    const bool selection = event->type() == QAccessible::TextSelectionChanged ||
                           event->type() == QAccessible::TextCaretMoved;
    if (selection && g_untold_selection && event->object() == g_untold_selection)
        return;
    if (g_next_handler) {
        g_next_handler(event);
        return;
    }
    // Qt hands an event to its bridge only when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&pass_on);
}

} // namespace

void install_accessibility_hooks() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Factories are asked last-installed first: this one before Qt's own.
    QAccessible::installFactory(&make_interface);
    g_next_handler = QAccessible::installUpdateHandler(&pass_on);
}

void without_telling_selection(QWidget& widget, const std::function<void()>& change) {
    QWidget* const outer = g_untold_selection;
    g_untold_selection = &widget;
    change();
    g_untold_selection = outer;
}

void announce(QWidget& part, const QString& text) {
    QWidget* window = part.window();
    if (text.isEmpty() || !window->isVisible() || !QAccessible::isActive())
        return;
    // Found by name: without Q_OBJECT, findChild<Announcer*> would take any widget.
    auto* announcer = dynamic_cast<Announcer*>(
        window->findChild<QWidget*>(announcer_name(), Qt::FindDirectChildrenOnly));
    if (!announcer)
        announcer = new Announcer(window);
    announcer->spoken = text;
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace kiv::toolkit::qt
