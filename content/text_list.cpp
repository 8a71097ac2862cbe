#include "content/text_list.h"

namespace kiv::content {
namespace {
const std::string empty_text;
}

const std::string& TextList::text(int index) const {
    if (index < 0 || index >= count())
        return empty_text;
    return m_entries[static_cast<std::size_t>(index)];
}

int TextList::find_first(std::string_view text) const {
    if (!m_indexed) {
        m_first_position.reserve(m_entries.size());
        for (int i = 0; i < count(); ++i)
            m_first_position.emplace(m_entries[static_cast<std::size_t>(i)], i); // keeps the first
        m_indexed = true;
    }
    const auto it = m_first_position.find(text);
    return it == m_first_position.end() ? -1 : it->second;
}

} // namespace kiv::content
