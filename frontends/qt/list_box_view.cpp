#include "frontends/qt/list_box_view.h"

#include "frontends/qt/qt_conversions.h"

#include <QAccessible>
#include <QPointer>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {
namespace {

// Qt 6.4's list view tells assistive technology that its new current row has
// the focus whenever the row moves, focused or not: a row removed by a button
// press made Orca announce the list and move its idea of the focus there. And
// when the list takes the focus it names the list alone, so the learner never
// hears the row that Space would select.
class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (hasFocus())
            QListWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous); // the same, untold
    }

    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // Qt tells of the list's focus after this returns; the row comes after.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QModelIndex current = currentIndex();
                if (!hasFocus() || !current.isValid() || !QAccessible::isActive())
                    return;
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(current.row());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
};

} // namespace

ListBoxView::ListBoxView(ListBox& model, QWidget& client)
    : ControlView(model, new ListWidget(&client)), m_list(&model) {
    QListWidget* w = list();
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setUniformItemSizes(true);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setTextElideMode(Qt::ElideNone);

    // Every change below is made by the program: the widget's own signals are
    // blocked, so none of them can come back as a learner's selection.
    listen(model.inserted, [this](int row) {
        const QSignalBlocker block(list());
        list()->insertItem(row, to_qstring(m_list->text(row)));
    });
    listen(model.removed, [this](int row) {
        const QSignalBlocker block(list());
        QListWidgetItem* item = list()->takeItem(row);
        if (item == m_told_item)
            m_told_item = nullptr;
        delete item;
    });
    listen(model.replaced, [this](int row) {
        const QSignalBlocker block(list());
        if (QListWidgetItem* item = list()->item(row))
            item->setText(to_qstring(m_list->text(row)));
    });
    listen(model.cleared, [this] {
        const QSignalBlocker block(list());
        m_told_item = nullptr;
        list()->clear();
    });
    listen(model.selection_changed, [this](int) { show_selection(); });
    if (TextBox* verdict = model.row_verdict())
        listen(verdict->changed, [this](Property p) {
            if (p == Property::Text || p == Property::Visible)
                tell_verdict();
        });

    // Unblocked, the selection only changes by mouse or keyboard. The current
    // row alone is not the selection: focus moves it without selecting.
    connect(w, &QListWidget::itemSelectionChanged, this, &ListBoxView::learner_selected);

    fill();
    read_all_properties();
}

void ListBoxView::fill() {
    const QSignalBlocker block(list());
    m_told_item = nullptr;
    list()->clear();
    QStringList rows;
    rows.reserve(m_list->count());
    for (const auto& entry : m_list->entries())
        rows.append(to_qstring(entry));
    list()->addItems(rows);
    show_selection();
}

void ListBoxView::show_selection() {
    if (!model())
        return;
    QListWidget* w = list();
    const QSignalBlocker block(w);
    const int row = m_list->selected();
    if (row < 0) {
        w->clearSelection();
        return;
    }
    w->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    tell_verdict();
}

void ListBoxView::tell_verdict() {
    // A screen reader speaks a row by its accessible name, so the verdict
    // goes there, said with the row in one breath; the row shows no change.
    const TextBox* box = m_list->row_verdict();
    if (!box)
        return;
    QListWidget* w = list();
    const QSignalBlocker block(w);
    QListWidgetItem* row = box->visible() && !box->text().empty() ? w->currentItem() : nullptr;
    if (m_told_item && m_told_item != row)
        m_told_item->setData(Qt::AccessibleTextRole, QVariant());
    m_told_item = row;
    if (row)
        row->setData(Qt::AccessibleTextRole,
                     row->text() + QStringLiteral(", ") + to_qstring(box->text()));
}

void ListBoxView::learner_selected() {
    if (!model())
        return;
    // Assistive technology selects by adding a row to the selection (its
    // toggle action), so the row picked is the one that is not the model's.
    int picked = -1;
    for (QListWidgetItem* item : list()->selectedItems()) {
        picked = list()->row(item);
        if (picked != m_list->selected())
            break;
    }
    const QPointer<ListBoxView> alive(this);
    if (picked >= 0)
        m_list->select_by_user(picked);
    // Whatever the handler did, or if the model refused (a disabled list, a
    // Ctrl+click that emptied the selection), the widget shows the model.
    if (alive)
        show_selection();
}

} // namespace kiv::toolkit::qt
