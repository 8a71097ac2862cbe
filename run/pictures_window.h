#pragma once

#include "content/content.h"
#include "toolkit/list_box.h"
#include "toolkit/picture_box.h"
#include "toolkit/window.h"

#include <deque>

namespace kiv::run {

// The pictures window: the picture store of the test and the enlarged view of
// one item's picture. Graphika(0) is the display slot, Graphika(k) holds the
// picture of left item k, and Spis_graf says which items have one.
class Kiv_Graphika : public toolkit::Window {
public:
    explicit Kiv_Graphika(const content::TestContent& content);

    // The number of store slots, Graphika(1) to Graphika(slot_count()): one
    // per slot of the content, at least 30.
    [[nodiscard]] int slot_count() const { return static_cast<int>(Graphika.size()) - 1; }

    // A deque, so that the boxes registered with the window never move.
    std::deque<toolkit::PictureBox> Graphika;
    toolkit::ListBox Spis_graf;
};

} // namespace kiv::run
