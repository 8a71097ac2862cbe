#pragma once

#include "toolkit/control.h"
#include "toolkit/text_box.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::toolkit {

// A list of texts with at most one selected entry (-1: none).
//
// Event rules the whole program relies on: setting the selected index to a
// new value runs on_click at once, nested inside the assignment; setting it to
// its current value runs nothing; removing the selected entry leaves no
// selection and runs nothing; adding or removing an entry before the selected
// one keeps the selection on the same entry; clearing runs nothing.
class ListBox : public Control {
public:
    // How a sorted list orders two texts: negative when a goes before b, 0
    // when either may stand first, positive otherwise.
    using Order = std::function<int(std::string_view a, std::string_view b)>;

    explicit ListBox(std::string name, bool sorted = false)
        : Control(ControlKind::ListBox, std::move(name)), m_sorted(sorted) {}

    [[nodiscard]] bool sorted() const { return m_sorted; }
    // A sorted list follows the alphabet (collate) unless given another
    // order; set it while the list is empty, entries already in it stay put.
    void set_order(Order order) { m_order = std::move(order); }

    [[nodiscard]] int count() const { return static_cast<int>(m_entries.size()); }
    // Reading at a position outside the list yields the empty text.
    [[nodiscard]] const std::string& text(int index) const;
    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }

    // Adds at the alphabetical place when sorted, at the end otherwise;
    // returns the position the entry took.
    int add(std::string text);
    // Adds many entries at once, with the same positions one add() each would
    // give; meant for filling a list.
    void add_all(const std::vector<std::string>& texts);
    void remove(int index);
    void clear();
    // Replaces the text in place: count, order and selection stay.
    void set_text(int index, std::string text);

    [[nodiscard]] int selected() const { return m_selected; }
    // A value outside -1..count-1 is refused and changes nothing.
    void set_selected(int index, Notify notify = Notify::Yes);
    // The learner picked a row with mouse or keyboard.
    void select_by_user(int index);

    // A screen reader reads the current row with this box's text after it
    // while the box is shown: an answer line with its verdict.
    [[nodiscard]] TextBox* row_verdict() const { return m_row_verdict; }
    void tell_rows_with(TextBox& box) { m_row_verdict = &box; }

    std::function<void()> on_click;

    Signal<int> inserted; // position
    Signal<int> removed;  // position
    Signal<int> replaced; // position
    Signal<> cleared;
    Signal<int> selection_changed; // new index

private:
    int insert_position(const std::string& text) const;
    [[nodiscard]] bool less(const std::string& a, const std::string& b) const;
    void move_selection(int index);

    bool m_sorted;
    Order m_order;
    std::vector<std::string> m_entries;
    int m_selected = -1;
    TextBox* m_row_verdict = nullptr;
};

} // namespace kiv::toolkit
