/*
 * A read-only QLineEdit, and the accessible interface that reads it. Focus-in and focus-out run
 * the base handlers inside without_telling_selection. The interface answers every text question
 * from the line's displayText. Boundary searches go to QAccessibleTextInterface's own defaults
 * once at() has turned -2 into the caret. Caret and selection calls go straight to the line.
 * characterRect rebuilds where the line draws each character from its style, frame, margins, font
 * and alignment.
 */
#include "frontends/qt/read_only_line.h"

#include "frontends/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kiv::toolkit::qt {

ReadOnlyLine::ReadOnlyLine(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

// The base handler selects the text on tabbing in; running it inside without_telling_selection
// keeps that selection from being told as a change.
void ReadOnlyLine::focusInEvent(QFocusEvent* event) {
    without_telling_selection(*this, [&] { QLineEdit::focusInEvent(event); });
}

void ReadOnlyLine::focusOutEvent(QFocusEvent* event) {
    without_telling_selection(*this, [&] { QLineEdit::focusOutEvent(event); });
}

namespace {

// Read only, so no editable text interface: what is left is reading, the
// caret, the selection and where each character stands on the screen.
class ReadOnlyLineInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyLineInterface(ReadOnlyLine* line)
        : QAccessibleWidget(line, QAccessible::EditableText) {}

    // Only the text interface is answered here. Every other kind falls to QAccessibleWidget, so no
    // editable text interface is offered.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The value is the text as displayed, the same string every offset below counts in.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    [[nodiscard]] QAccessible::State state() const override {
        // As Qt states any line edit: a text box that is read only.
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = line()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // --- text ---------------------------------------------------------------
    [[nodiscard]] QString text(int start, int end) const override {
        // mid clips an end past the text, so text(0, 100) on a three-character line gives all
        // three characters.
        if (start < 0 || start > end)
            return {};
        return shown().mid(start, end - start);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(shown().size()); }
    // Any offset from 0 to count, count included, lies in the one run 0..count. For «НЕ», offset 2
    // gives start 0 and end 2.
    [[nodiscard]] QString attributes(int offset, int* start, int* end) const override {
        // No attributes anywhere: one run, the whole line.
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        return {};
    }
    // at() changes only -2; every other offset goes to the base search unchanged.
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                           int* start, int* end) const override {
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, start, end);
    }
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                          int* start, int* end) const override {
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, start, end);
    }
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                       int* end) const override {
        return QAccessibleTextInterface::textAtOffset(at(offset), type, start, end);
    }

    // --- caret and selection --------------------------------------------------
    [[nodiscard]] int cursorPosition() const override { return line()->cursorPosition(); }
    void setCursorPosition(int position) override { line()->setCursorPosition(position); }
    // The line holds at most one selection, so only index 0 ever answers; other indexes give 0..0.
    [[nodiscard]] int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !line()->hasSelectedText())
            return;
        *start = line()->selectionStart();
        *end = line()->selectionEnd();
    }
    // With one selection only, adding one replaces it.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void setSelection(int index, int start, int end) override {
        // Qt takes a start and a length: start 2, end 5 selects three characters.
        if (index == 0)
            line()->setSelection(start, end - start);
    }
    void removeSelection(int index) override {
        if (index == 0)
            line()->deselect();
    }

    // --- geometry ---------------------------------------------------------------
    [[nodiscard]] QRect characterRect(int offset) const override {
        // Offsets run 0..size-1; the end of the text has no rectangle.
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(line()->font());
        const QRect area = text_area();
        // As the line places its text when it fits: a pixel for the caret.
        const int used = metrics.horizontalAdvance(all) + 1;
        int left = area.left();
        const Qt::Alignment alignment = QStyle::visualAlignment(
            line()->layoutDirection(), line()->alignment() & Qt::AlignHorizontal_Mask);
        // Alignment moves the text only when it fits. Area 100 and used 41, centred: left -=
        // (41-100)/2, which is -29, so the text starts 29 pixels in. Right-aligned: left -=
        // 41-100+1, which moves it 58 pixels.
        if (used <= area.width()) {
            if (alignment & Qt::AlignHCenter)
                left -= (used - area.width()) / 2;
            else if (alignment & Qt::AlignRight)
                left -= used - area.width() + 1;
        }
        // x is the advance of the text before the character. The height is the font's, centred in
        // the area.
        const QRect character(left + metrics.horizontalAdvance(all.left(offset)),
                              area.top() + (area.height() - metrics.height()) / 2,
                              metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
        // Assistive technology takes screen coordinates.
        return character.translated(line()->mapToGlobal(QPoint(0, 0)));
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        // The point comes in screen coordinates and goes back into the line's own before it is
        // looked up.
        return line()->cursorPositionAt(line()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // The caret brings into view what it passes: the end, then the start.
        line()->setCursorPosition(end);
        line()->setCursorPosition(start);
    }

private:
    // widget() is the ReadOnlyLine given to the constructor.
    [[nodiscard]] QLineEdit* line() const { return static_cast<QLineEdit*>(widget()); }
    [[nodiscard]] QString shown() const { return line()->displayText(); }
    // -2 asks for the caret.
    [[nodiscard]] int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // Where the line draws its text, inside its frame and margins.
    [[nodiscard]] QRect text_area() const {
        // A frame option built as the line builds its own, so the style gives the same contents
        // rectangle.
        QStyleOptionFrame option;
        option.initFrom(line());
        option.lineWidth =
            line()->hasFrame()
                ? line()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line())
                : 0;
        option.midLineWidth = 0;
        // Sunken and read-only, as the line itself states them.
        option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        const QRect contents =
            line()->style()->subElementRect(QStyle::SE_LineEditContents, &option, line());
        // Qt keeps two pixels between the contents' edge and the text.
        constexpr int side = 2;
        // Takes off the text margins, then two pixels on each side.
        return contents.marginsRemoved(line()->textMargins()).adjusted(side, 0, -side, 0);
    }
};

} // namespace

// A new interface on each call.
QAccessibleInterface* make_read_only_line_interface(ReadOnlyLine* line) {
    return new ReadOnlyLineInterface(line);
}

} // namespace kiv::toolkit::qt
