#pragma once

#include "base/types.h"
#include "content/phrase_order.h"
#include "content/text_list.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::content {

// One picture slot of the picture store: its design size in twips and its
// picture (null: none).
struct PictureSlot {
    int width = 1695;
    int height = 1815;
    base::Picture picture;
};

// Everything a test consists of, read by name, index and position.
struct TestContent {
    // Danni[0] left phrases, Danni[1] right phrases (the entry at position j has
    // the id j+1), Danni[2] unused, Danni[3] the settings list: title, outer
    // width of the main window, left and width of the left list, left and
    // width of the right list.
    std::array<TextList, 4> Danni;
    // Otgowor[0]: header, then the explanation flag of item k at entry k.
    // Otgowor[k], k from 1: the explanation lines of item k. Items 1 to 30
    // always have a list; a test with more left phrases has one per item.
    std::vector<TextList> Otgowor = std::vector<TextList>(31);
    // The instruction text, CR LF line ends.
    std::string Ukazanie;

    // Spis_graf: a label entry, then the picture flag of left item k at entry k.
    TextList Spis_graf;
    // Graphika[k], k from 1: the picture store, slot k for left item k, at
    // least slots 1 to 30 and one per left item. Graphika[0] is the design of
    // the display slot of the enlarged view.
    std::vector<PictureSlot> Graphika = std::vector<PictureSlot>(31);
    // Whether the picture area and the enlarged view show each picture whole,
    // scaled down to fit, rather than cut off at their edges as designed. A
    // teacher's photo is mostly larger than the area; the program's own
    // pictures were drawn for it.
    bool fit_pictures = false;
    // The web address that starts the titles of the main and pictures windows.
    std::string address;

    // How many of the first phrases of each side pair off: left k with right
    // k, for k up to this number. Unset, the shorter list pairs off entirely.
    // A test with phrases without partner on both sides sets it, so that the
    // first of those are not taken for a pair.
    std::optional<int> pair_count;

    // How the main window orders the left phrases (0) and the right ones (1).
    std::array<PhraseOrder, 2> order{PhraseOrder::Alphabet, PhraseOrder::Alphabet};

    // The number of correct combinations: pair_count, never more than the
    // shorter list, and without it the length of the shorter list.
    [[nodiscard]] int correct_combinations() const {
        const int p = Danni[0].count();
        const int q = Danni[1].count();
        const int shorter = p < q ? p : q;
        if (!pair_count)
            return shorter;
        return *pair_count < 0 ? 0 : (*pair_count < shorter ? *pair_count : shorter);
    }
};

// The test this build administers: 25 dates and 25 international days, read
// once, at the first call, from the file embedded in the program.
const TestContent& built_in_content();
// That file, as embedded.
std::string_view built_in_test_file();

} // namespace kiv::content
