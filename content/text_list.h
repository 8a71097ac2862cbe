#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv::content {

// A read-only list of texts of the test content, read by position.
class TextList {
public:
    TextList() = default;
    TextList(std::vector<std::string> entries) : m_entries(std::move(entries)) {}
    // The index points into this list's own texts, so a copy builds its own.
    TextList(const TextList& other) : m_entries(other.m_entries) {}
    TextList& operator=(const TextList& other) {
        if (this != &other) {
            m_entries = other.m_entries;
            m_first_position.clear();
            m_indexed = false;
        }
        return *this;
    }
    TextList(TextList&& other) noexcept : m_entries(std::move(other.m_entries)) {}
    TextList& operator=(TextList&& other) noexcept {
        m_entries = std::move(other.m_entries);
        m_first_position.clear();
        m_indexed = false;
        return *this;
    }

    [[nodiscard]] int count() const { return static_cast<int>(m_entries.size()); }
    // Reading at a position outside the list yields the empty text.
    [[nodiscard]] const std::string& text(int index) const;
    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }

    // Position of the first entry equal to text, character for character;
    // -1 when there is none. Constant time after the first call.
    [[nodiscard]] int find_first(std::string_view text) const;
    // Whether two entries read the same.
    [[nodiscard]] bool has_repeats() const;

private:
    std::vector<std::string> m_entries;
    mutable std::unordered_map<std::string_view, int> m_first_position;
    mutable bool m_indexed = false;
    mutable bool m_repeats = false;

    void build_index() const;
};

} // namespace kiv::content
