#include "toolkit/qt/list_box_view.h"

#include "toolkit/qt/qt_conversions.h"

#include <QPointer>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {

ListBoxView::ListBoxView(ListBox& model, QWidget& client)
    : ControlView(model, new QListWidget(&client)), m_list(&model) {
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
        delete list()->takeItem(row);
    });
    listen(model.replaced, [this](int row) {
        const QSignalBlocker block(list());
        if (QListWidgetItem* item = list()->item(row))
            item->setText(to_qstring(m_list->text(row)));
    });
    listen(model.cleared, [this] {
        const QSignalBlocker block(list());
        list()->clear();
    });
    listen(model.selection_changed, [this](int) { show_selection(); });

    // Unblocked, the selection only changes by mouse or keyboard. The current
    // row alone is not the selection: focus moves it without selecting.
    connect(w, &QListWidget::itemSelectionChanged, this, &ListBoxView::learner_selected);

    fill();
    read_all_properties();
}

void ListBoxView::fill() {
    const QSignalBlocker block(list());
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
