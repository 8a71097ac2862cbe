#include "content/files/warnings.h"

#include "content/files/import_text.h"
#include "content/files/limits.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kiv::content::files {

void WarningList::add(SourcePosition where, std::string message) {
    add(LoadError{m_file, where, std::move(message)});
}

void WarningList::add(LoadError warning) {
    m_warnings.push_back(std::move(warning));
    if (m_warnings.size() >= 2 * limits::reported_errors)
        keep_earliest();
}

void WarningList::add_all(std::vector<LoadError> warnings, std::size_t more) {
    for (auto& w : warnings)
        add(std::move(w));
    m_left_out += more;
}

void WarningList::keep_earliest() {
    std::stable_sort(m_warnings.begin(), m_warnings.end(),
                     [](const LoadError& a, const LoadError& b) {
                         return std::pair(a.where.line, a.where.column) <
                                std::pair(b.where.line, b.where.column);
                     });
    if (m_warnings.size() > limits::reported_errors) {
        m_left_out += m_warnings.size() - limits::reported_errors;
        m_warnings.resize(limits::reported_errors);
    }
}

std::vector<LoadError> WarningList::take(std::size_t& more) {
    keep_earliest();
    more = m_left_out;
    m_left_out = 0;
    return std::exchange(m_warnings, {});
}

namespace {

// What a phrase looks like to a learner who does not see the case of its
// letters or the spaces at its ends.
std::string look(std::string_view phrase) {
    return lower_case(trim(phrase));
}

struct Seen {
    std::string_view text;
    SourcePosition where;
};

// Each phrase of a side against the first one before it that looks the same
// and is written otherwise; equal texts are not compared here (two equal left
// phrases are an error, two equal right ones one answer offered twice).
class LookAlikes {
public:
    LookAlikes(bool left, WarningList& warnings) : m_left(left), m_warnings(warnings) {}

    void add(std::string_view text, SourcePosition where) {
        if (!m_texts.insert(text).second)
            return;
        const auto [first, inserted] = m_first_by_look.try_emplace(look(text), Seen{text, where});
        if (!inserted)
            warn(text, where, first->second);
    }

private:
    void warn(std::string_view text, SourcePosition where, const Seen& earlier) {
        // The two look the same once case and outer spaces are set aside, so
        // they differ in one of these or in both.
        const bool letters = trim(text) != trim(earlier.text);
        const bool spaces = lower_case(text) != lower_case(earlier.text);
        std::string how = "само по ";
        if (letters)
            how += "главни и малки букви";
        if (letters && spaces)
            how += " и по ";
        if (spaces)
            how += "интервалите в началото или в края";
        const std::string line =
            earlier.where.line > 0 ? " (ред " + std::to_string(earlier.where.line) + ")" : "";
        std::string message = std::string(m_left ? "Лявата" : "Дясната") + " фраза „" +
                              std::string(text) + "“ се различава от „" +
                              std::string(earlier.text) + "“" + line + " " + how +
                              ", а ученикът ги вижда почти еднакви. ";
        message += m_left ? "Направете ги ясно различни, за да се разбира коя се пита."
                          : "Ако са един и същ отговор, напишете ги еднакво; ако не, направете "
                            "ги ясно различни.";
        m_warnings.add(where, std::move(message));
    }

    bool m_left;
    WarningList& m_warnings;
    std::unordered_set<std::string_view> m_texts;
    std::unordered_map<std::string, Seen> m_first_by_look;
};

} // namespace

void warn_about_look_alikes(const AuthoredTest& test, WarningList& warnings) {
    LookAlikes left(true, warnings);
    for (const auto& pair : test.pairs)
        left.add(pair.left, pair.where);
    for (const auto& phrase : test.left_only)
        left.add(phrase.text, phrase.where);
    LookAlikes right(false, warnings);
    for (const auto& pair : test.pairs)
        right.add(pair.right, pair.where);
    for (const auto& phrase : test.right_only)
        right.add(phrase.text, phrase.where);
}

} // namespace kiv::content::files
