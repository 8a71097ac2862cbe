/*
 * Turns a test that has passed check_test into the TestContent lists the main window reads. Danni
 * holds the left and right phrases, an empty list and the settings; Otgowor holds the explanation
 * flags at index 0 and each item's lines after them; Graphika gets one empty slot per item.
 * picture_names records, for each slot, where its picture is named. These entries point into the
 * AuthoredTest they were laid out from, so that test must stay in place until the pictures are
 * read.
 */
#include "content/files/layout.h"

#include "content/numbers.h"

#include <algorithm>

namespace kiv::content::files {
namespace {

const char* const default_explanation_header = "Ima li obqsneniq";
// Items 1 to 30 always have an explanation list and a picture slot.
constexpr std::size_t least_items = 30;

} // namespace

LaidOutTest lay_out_test(const AuthoredTest& t) {
    const AuthoredStore& s = t.store;
    std::vector<std::string> left, right;
    left.reserve(t.pairs.size() + t.left_only.size());
    right.reserve(t.pairs.size() + t.right_only.size());
    for (const auto& pair : t.pairs) {
        left.push_back(pair.left);
        right.push_back(pair.right);
    }
    for (const auto& phrase : t.left_only)
        left.push_back(phrase.text);
    for (const auto& phrase : t.right_only)
        right.push_back(phrase.text);
    // Pairs come first on both sides, so the item number of pair k is k on the left and on the
    // right.
    const std::size_t pairs = t.pairs.size();
    const std::size_t left_count = left.size();

    LaidOutTest laid_out;
    TestContent& c = laid_out.content;
    c.Danni[0] = TextList(std::move(left));
    c.Danni[1] = TextList(std::move(right));
    c.Danni[2] = TextList();
    const AuthoredLayout& l = t.layout;
    c.Danni[3] = TextList({t.title, decimal(l.window_width), decimal(l.left_list_left),
                           decimal(l.left_list_width), decimal(l.right_list_left),
                           decimal(l.right_list_width)});
    c.Ukazanie = t.instruction;
    c.address = s.address.value_or("");
    c.pair_count = static_cast<int>(pairs);
    c.order = t.order;

    // Example: 3 pairs, 2 left-only phrases and 40 explanations after the pairs give max(30, 5,
    // 43, 3 + pictures) = 43 items, unless the store names more pictures than that.
    const std::size_t items =
        std::max({least_items, left_count, pairs + s.explanations_after_pairs.size(),
                  pairs + s.pictures_after_pairs.size()});

    // Index 0 holds the flag list, so items need indexes 1 to items.
    c.Otgowor.assign(items + 1, TextList());
    // The header always comes first, whether the flags below it are computed or stored.
    std::vector<std::string> explanation_flags{
        s.explanation_header.value_or(default_explanation_header)};
    for (std::size_t k = 1; k <= items; ++k) {
        const std::vector<std::string>* lines = nullptr;
        // Items past the pairs take stored explanations in order: with 3 pairs, item 5 takes
        // explanations_after_pairs[1]. Items past both get an empty list.
        if (k <= pairs)
            lines = &t.pairs[k - 1].explanation;
        else if (k - pairs <= s.explanations_after_pairs.size())
            lines = &s.explanations_after_pairs[k - pairs - 1];
        if (lines != nullptr)
            c.Otgowor[k] = TextList(*lines);
        // A flag is computed here only when the store has none of its own: "1" for an item with at
        // least one line, otherwise "0".
        if (!s.explanation_flags)
            explanation_flags.push_back(lines != nullptr && !lines->empty() ? "1" : "0");
    }
    // Stored flags replace the computed ones entirely and are copied as they are, whatever their
    // count.
    if (s.explanation_flags)
        explanation_flags.insert(explanation_flags.end(), s.explanation_flags->begin(),
                                 s.explanation_flags->end());
    c.Otgowor[0] = TextList(std::move(explanation_flags));

    // Every slot starts empty; the pictures are decoded later from picture_names, and an item with
    // no name keeps a null name pointer.
    c.Graphika.assign(items + 1, PictureSlot{});
    laid_out.picture_names.assign(items + 1, {});
    for (std::size_t k = 1; k <= items; ++k) {
        if (k <= pairs)
            // A reader that knows no place of the picture's own gives the pair's.
            laid_out.picture_names[k] = {&t.pairs[k - 1].picture,
                                         t.pairs[k - 1].picture_where.line > 0
                                             ? t.pairs[k - 1].picture_where
                                             : t.pairs[k - 1].where,
                                         t.pairs[k - 1].carried_picture.get()};
        else if (k - pairs <= s.pictures_after_pairs.size())
            laid_out.picture_names[k] = {&s.pictures_after_pairs[k - pairs - 1], s.where};
    }
    return laid_out;
}

} // namespace kiv::content::files
