#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/list_box.h"

#include <QListWidget>

namespace kiv::toolkit::qt {

// A list box: rows follow the model one insertion, removal or replacement at
// a time; the learner's clicks and keyboard moves become click_by_user().
class ListBoxView : public ControlView {
public:
    ListBoxView(ListBox& model, QWidget& client);

    [[nodiscard]] QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

protected:
    [[nodiscard]] QPalette::ColorRole background_role() const override { return QPalette::Base; }
    [[nodiscard]] QPalette::ColorRole foreground_role() const override { return QPalette::Text; }

private:
    void fill();
    void show_selection();
    void learner_selected();
    void tell_verdict();

    ListBox* m_list;
    // The row whose accessible name carries the verdict, if any.
    QListWidgetItem* m_told_item = nullptr;
};

} // namespace kiv::toolkit::qt
