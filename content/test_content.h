#pragma once

#include "content/text_list.h"
#include "toolkit/types.h"

#include <array>
#include <string>

namespace kiv::content {

// One picture slot of the picture store: its design size in twips and its
// picture (null: none).
struct PictureSlot {
    int width = 1695;
    int height = 1815;
    toolkit::Picture picture;
};

// Everything a test consists of, read by name, index and position.
struct TestContent {
    // Danni[0] left phrases, Danni[1] right phrases (the entry at position j has
    // the id j+1), Danni[2] unused, Danni[3] the settings list: title, outer
    // width of the main window, left and width of the left list, left and
    // width of the right list.
    std::array<TextList, 4> Danni;
    // Otgowor[0]: header, then the explanation flag of item k at entry k.
    // Otgowor[k], k 1..30: the explanation lines of item k.
    std::array<TextList, 31> Otgowor;
    // The instruction text, CR LF line ends.
    std::string Ukazanie;

    // Spis_graf: a label entry, then the picture flag of left item k at entry k.
    TextList Spis_graf;
    // Graphika[1..30]: the picture store, slot k for left item k. Graphika[0]
    // is the design of the display slot of the enlarged view.
    std::array<PictureSlot, 31> Graphika;
    // The web address that starts the titles of the main and pictures windows.
    std::string address;
};

// The test this build administers: 25 dates and 25 international days.
const TestContent& built_in_content();

} // namespace kiv::content
