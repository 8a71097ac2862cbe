/*
 * Holds a ListBox's entries and its one selected index, and tells views of each change through the
 * inserted, removed, replaced, cleared and selection_changed signals. Every selection change goes
 * through move_selection, which emits only when the index really changes. set_selected adds the
 * on_click run on top of that, and select_by_user adds the enabled and visible check on top of
 * set_selected.
 */
#include "toolkit/list_box.h"

#include "platform/collation.h"

#include <algorithm>

namespace kiv::toolkit {
namespace {
// text() returns a reference, so a read outside the list needs a string that outlives the call.
const std::string empty_text;
}

const std::string& ListBox::text(int index) const {
    if (index < 0 || index >= count())
        return empty_text;
    return m_entries[static_cast<std::size_t>(index)];
}

bool ListBox::less(const std::string& a, const std::string& b) const {
    // Only a strictly negative result counts as "before", so two texts that compare equal are
    // never less than each other.
    return (m_order ? m_order(a, b) : platform::collate(a, b)) < 0;
}

int ListBox::insert_position(const std::string& text) const {
    if (!m_sorted)
        return count();
    // After any entries that sort equal, so equal texts keep their adding order.
    auto it =
        std::upper_bound(m_entries.begin(), m_entries.end(), text,
                         [this](const std::string& a, const std::string& b) { return less(a, b); });
    // Example: for entries {"a","b","b","c"}, adding "b" gives upper bound 3, which puts it after
    // both existing "b" entries.
    return static_cast<int>(it - m_entries.begin());
}

void ListBox::move_selection(int index) {
    if (m_selected == index)
        return;
    m_selected = index;
    selection_changed.emit(index);
}

int ListBox::add(std::string text) {
    const int pos = insert_position(text);
    m_entries.insert(m_entries.begin() + pos, std::move(text));
    inserted.emit(pos);
    // The selection is shifted after inserted is emitted, so it stays on the same entry: with 2
    // selected and an insert at 1, the selection becomes 3.
    if (m_selected >= pos)
        move_selection(m_selected + 1);
    return pos;
}

void ListBox::add_all(const std::vector<std::string>& texts) {
    if (!m_sorted || texts.size() < 2) {
        for (const auto& t : texts)
            add(t);
        return;
    }
    // Adding one by one at the upper bound is a stable sort merged after the
    // equal entries already there; doing it at once avoids moving the whole
    // list for every entry.
    std::vector<std::string> incoming(texts);
    std::stable_sort(incoming.begin(), incoming.end(),
                     [this](const std::string& a, const std::string& b) { return less(a, b); });
    std::vector<std::string> merged;
    merged.reserve(m_entries.size() + incoming.size());
    std::vector<int> new_positions;
    new_positions.reserve(incoming.size());
    int selected = m_selected;
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < m_entries.size() || b < incoming.size()) {
        // A new entry is taken only when it is strictly less, so an old entry that sorts equal
        // stays first, as with upper_bound in add().
        const bool take_new =
            a == m_entries.size() || (b < incoming.size() && less(incoming[b], m_entries[a]));
        if (take_new) {
            new_positions.push_back(static_cast<int>(merged.size()));
            // A new entry placed before old index m_selected pushes the selected entry down by
            // one. Example: entries {"b","d"} with 1 selected, adding {"a","c"}, gives
            // {"a","b","c","d"} with 3 selected, still "d".
            if (m_selected >= 0 && static_cast<int>(a) <= m_selected)
                ++selected;
            merged.push_back(std::move(incoming[b++]));
        } else {
            merged.push_back(std::move(m_entries[a++]));
        }
    }
    // Views insert in ascending order, so every position is valid when told.
    m_entries.clear();
    for (std::size_t i = 0, next = 0; i < merged.size(); ++i) {
        m_entries.push_back(std::move(merged[i]));
        if (next < new_positions.size() && new_positions[next] == static_cast<int>(i)) {
            ++next;
            if (!inserted.empty())
                inserted.emit(static_cast<int>(i));
        }
    }
    // The selection is moved once, after all the inserts, and is emitted only if it ended up
    // changed.
    move_selection(selected);
}

void ListBox::remove(int index) {
    if (index < 0 || index >= count())
        return;
    m_entries.erase(m_entries.begin() + index);
    removed.emit(index);
    // No on_click runs here; only selection_changed is emitted.
    if (m_selected == index)
        move_selection(-1);
    else if (m_selected > index)
        move_selection(m_selected - 1);
}

void ListBox::clear() {
    if (m_entries.empty() && m_selected == -1)
        return;
    m_entries.clear();
    // The selection is reset directly, so only cleared is emitted, never selection_changed.
    m_selected = -1;
    cleared.emit();
}

void ListBox::set_text(int index, std::string text) {
    if (index < 0 || index >= count())
        return;
    auto& entry = m_entries[static_cast<std::size_t>(index)];
    if (entry == text)
        return;
    entry = std::move(text);
    replaced.emit(index);
}

void ListBox::set_selected(int index, Notify notify) {
    // An index of -1 is allowed and means no selection; the current index is ignored, so on_click
    // does not run again.
    if (index < -1 || index >= count() || index == m_selected)
        return;
    move_selection(index);
    if (notify == Notify::Yes && on_click)
        on_click();
}

void ListBox::select_by_user(int index) {
    if (!enabled() || !visible())
        return;
    set_selected(index, Notify::Yes);
}

} // namespace kiv::toolkit
