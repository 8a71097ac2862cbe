#pragma once

#include <QLineEdit>

class QAccessibleInterface;

namespace kiv::toolkit::qt {

// A one-line box the learner reads and selects in but never edits. Tabbing
// into it selects its text and leaving it drops the selection, as a Windows
// text box does. A screen reader says the text, and that it is selected, when
// the box takes the focus: those two selections are not told again as
// selection changes. The learner's own selecting is told as usual.
class ReadOnlyLine : public QLineEdit {
public:
    explicit ReadOnlyLine(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// What assistive technology reads of a ReadOnlyLine. Qt's own interface for a
// line edit ends every run of text attributes where it starts, so Orca, which
// speaks a line run by run, left out its last character («Н» for «НЕ»).
QAccessibleInterface* make_read_only_line_interface(ReadOnlyLine* line);

} // namespace kiv::toolkit::qt
