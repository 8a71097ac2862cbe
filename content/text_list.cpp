/*
 * Serves a test's text lists by position, and by the first position of a text through an index
 * built on first use; the index's keys view the list's own strings.
 */
#include "content/text_list.h"

namespace kiv::content {
namespace {
// Static, so that a reference to it stays valid after the call returns.
const std::string empty_text;
}

const std::string& TextList::text(int index) const {
    if (index < 0 || index >= count())
        return empty_text;
    return m_entries[static_cast<std::size_t>(index)];
}

void TextList::build_index() const {
    if (m_indexed)
        return;
    m_first_position.reserve(m_entries.size());
    m_repeats = false;
    for (int i = 0; i < count(); ++i) // emplace keeps the first
        if (!m_first_position.emplace(m_entries[static_cast<std::size_t>(i)], i).second)
            m_repeats = true;
    m_indexed = true;
}

bool TextList::has_repeats() const {
    build_index();
    return m_repeats;
}

int TextList::find_first(std::string_view text) const {
    build_index();
    const auto it = m_first_position.find(text);
    return it == m_first_position.end() ? -1 : it->second;
}

} // namespace kiv::content
