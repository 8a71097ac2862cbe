/*
 * Turns a LoadResult into what a file check prints and the exit status to return. A failed load
 * yields every error, one per line, with status 1. A loaded test yields a single summary line
 * counting pairs, phrases without a partner on each side, explanations and pictures, followed by
 * any warnings, with status 0. check_test_file loads the file with load_test_file and passes the
 * result on unchanged.
 */
#include "content/files/check_report.h"

#include "content/files/control_escapes.h"
#include "content/files/text_checks.h"
#include "content/numbers.h"

namespace kiv::content::files {

CheckReport check_report(const std::string& file_name, const LoadResult& result) {
    if (!result.content) {
        std::string text;
        // Every name and phrase quoted in a message came from a file: its
        // control characters are shown, not obeyed, and a NUL ends nothing.
        for (const auto& e : result.errors)
            text += escape_controls(describe(e)) + "\n";
        return {text, 1};
    }
    const TestContent& c = *result.content;
    const int pairs = c.correct_combinations();
    int explanations = 0;
    // Entry 0 of Otgowor[0] is its header, so k starts at 1. An item counts as explained only when
    // its flag reads as a positive number and its own list holds at least one line.
    for (int k = 1; k < static_cast<int>(c.Otgowor.size()); ++k)
        if (read_number(c.Otgowor[0].text(k)) > 0 &&
            c.Otgowor[static_cast<std::size_t>(k)].count() > 0)
            ++explanations;
    int pictures = 0;
    // Slot 0 holds the enlarged view's design, not an item, so k starts at 1. A picture is counted
    // only where the flag is nonzero and the slot actually holds a picture.
    for (int k = 1; k < static_cast<int>(c.Graphika.size()); ++k)
        if (read_number(c.Spis_graf.text(k)) != 0 &&
            c.Graphika[static_cast<std::size_t>(k)].picture)
            ++pictures;
    // The phrases without a partner are each side's count minus correct_combinations, since the
    // paired phrases come first on both sides.
    std::string text = escape_controls(file_name) +
                       ": наред: " + counted(pairs, "двойка", "двойки") + ", " +
                       "фрази без двойка: " + std::to_string(c.Danni[0].count() - pairs) +
                       " вляво и " + std::to_string(c.Danni[1].count() - pairs) +
                       " вдясно, обяснения: " + std::to_string(explanations) +
                       ", картини: " + std::to_string(pictures) + "\n";
    // Warnings come after the summary: the test is good and opens as it is.
    for (const auto& w : result.warnings)
        text += escape_controls(describe({w.file, w.where, "Внимание: " + w.message})) + "\n";
    // more_warnings counts the warnings that were not listed, so the teacher knows the list above
    // is incomplete.
    if (result.more_warnings > 0)
        text += escape_controls(file_name) + ": Внимание: има още " +
                counted(result.more_warnings, "предупреждение", "предупреждения") +
                "; вижте първо показаните.\n";
    return {text, 0};
}

CheckReport check_test_file(const std::string& path, const base::PictureDecoder& decoder,
                            const QuestionSelector& selector) {
    return check_report(path, load_test_file(path, decoder, selector));
}

} // namespace kiv::content::files
