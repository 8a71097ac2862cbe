/*
 * Turns a test into a matching interaction and back. interaction_of numbers the left phrases as
 * sources and merges equal right phrases into targets, and response_of maps a learner's answer
 * lines onto those numbers. response_pattern and parse_response_pattern write and read the lines
 * as text, and grade_response scores them against the test. Sources and targets count from 1 in
 * every ResponseLine and pattern, while target_of_right holds indices from 0.
 */
#include "results/interaction.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

namespace kiv::results {

Interaction interaction_of(const content::TestContent& test) {
    Interaction in;
    in.sources = test.Danni[0].entries();
    std::unordered_map<std::string_view, int> target_index;
    for (const std::string& right : test.Danni[1].entries()) {
        // Example: rights "a", "b", "a" give targets a, b and target_of_right 0, 1, 0; a repeated
        // text reuses its first index.
        auto [at, added] = target_index.try_emplace(right, static_cast<int>(in.targets.size()));
        if (added)
            in.targets.push_back(right);
        in.target_of_right.push_back(at->second);
    }
    std::vector<ResponseLine> correct;
    // Left item k is paired with right item k for the first correct_combinations items: with the
    // rights above and 3 combinations, the pattern is L1[.]R1[,]L2[.]R2[,]L3[.]R1.
    for (int k = 1; k <= test.correct_combinations(); ++k)
        correct.push_back({k, in.target_of_right[static_cast<std::size_t>(k - 1)] + 1});
    in.correct_pattern = response_pattern(correct);
    return in;
}

std::vector<ResponseLine> response_of(const Interaction& interaction,
                                      const std::vector<AnswerLine>& lines) {
    std::unordered_map<std::string_view, std::vector<int>> sources_of;
    // Filled from the last source back, so sources "x", "y", "x" give x the list 3, 1, and back()
    // is the earliest position.
    for (std::size_t i = interaction.sources.size(); i-- > 0;)
        sources_of[interaction.sources[i]].push_back(static_cast<int>(i) + 1);
    std::unordered_map<std::string_view, int> target_of;
    for (std::size_t i = 0; i < interaction.targets.size(); ++i)
        target_of.emplace(interaction.targets[i], static_cast<int>(i) + 1);
    const auto sources = static_cast<int>(interaction.sources.size());
    const auto rights = static_cast<int>(interaction.target_of_right.size());
    const auto by_ids = [&](const AnswerLine& line) {
        // A line counts as given by ids only when both ids fall inside the test.
        return line.left_item >= 1 && line.left_item <= sources && line.right_item >= 1 &&
               line.right_item <= rights;
    };
    // A source a line names by its id is no longer free for a line known by
    // its text alone.
    for (const AnswerLine& line : lines)
        if (by_ids(line)) {
            std::vector<int>& free =
                sources_of[interaction.sources[static_cast<std::size_t>(line.left_item - 1)]];
            free.erase(std::remove(free.begin(), free.end(), line.left_item), free.end());
        }
    std::vector<ResponseLine> response;
    for (const AnswerLine& line : lines) {
        if (by_ids(line)) {
            response.push_back(
                {line.left_item,
                 interaction.target_of_right[static_cast<std::size_t>(line.right_item - 1)] + 1});
            continue;
        }
        // A text-only line must have both ids zero; any other id outside the test drops the line.
        if (line.left_item != 0 || line.right_item != 0)
            continue; // ids the test does not have
        auto source = sources_of.find(line.left);
        auto target = target_of.find(line.right);
        // An unknown text, or a left text whose positions are all taken, drops the line.
        if (source == sources_of.end() || source->second.empty() || target == target_of.end())
            continue;
        // Kept last first, so the first free position is at the back.
        response.push_back({source->second.back(), target->second});
        source->second.pop_back();
    }
    return response;
}

std::string response_pattern(const std::vector<ResponseLine>& lines) {
    std::string text;
    for (const ResponseLine& line : lines) {
        if (!text.empty())
            text += "[,]";
        text += "L" + std::to_string(line.source) + "[.]R" + std::to_string(line.target);
    }
    return text;
}

namespace {

// "L12" or "R3": the letter, then a number from 1 without leading zeros.
std::optional<int> parse_id(std::string_view text, char letter) {
    // Seven characters at most keeps the number to six digits, well inside int; a first digit from
    // 1 to 9 rules out L0 and leading zeros.
    if (text.size() < 2 || text.size() > 7 || text[0] != letter || text[1] < '1' || text[1] > '9')
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + 1, end, value);
    // Anything after the digits, as in L1x, fails.
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<ResponseLine>> parse_response_pattern(std::string_view pattern) {
    std::vector<ResponseLine> lines;
    if (pattern.empty())
        return lines;
    while (true) {
        const std::size_t comma = pattern.find("[,]");
        // With no comma left, substr takes the rest; the empty pair after a trailing [,] has no
        // [.] and fails.
        const std::string_view pair = pattern.substr(0, comma);
        const std::size_t dot = pair.find("[.]");
        if (dot == std::string_view::npos)
            return std::nullopt;
        auto source = parse_id(pair.substr(0, dot), 'L');
        // The target is everything after [.], so "L1[.]" leaves an empty text, which fails.
        auto target = parse_id(pair.substr(dot + 3), 'R');
        if (!source || !target)
            return std::nullopt;
        lines.push_back({*source, *target});
        if (comma == std::string_view::npos)
            return lines;
        pattern.remove_prefix(comma + 3);
    }
}

content::Grade grade_response(const content::TestContent& test, const Interaction& interaction,
                              const std::vector<ResponseLine>& lines) {
    content::Grade grade;
    grade.denominator = test.correct_combinations();
    std::unordered_set<int> counted;
    for (const ResponseLine& line : lines) {
        // A target outside the interaction is skipped.
        if (line.target < 1 || line.target > static_cast<int>(interaction.targets.size()))
            continue;
        // Short-circuit: a source enters counted only when its line is right, so a wrong line
        // before a right one for the same source does not block it.
        if (content::is_right_text(
                test, line.source,
                interaction.targets[static_cast<std::size_t>(line.target - 1)]) &&
            counted.insert(line.source).second)
            ++grade.right_lines;
    }
    grade.percent = content::grade_percent(grade.right_lines, grade.denominator);
    return grade;
}

} // namespace kiv::results
