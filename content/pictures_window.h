#pragma once

#include "content/test_content.h"
#include "toolkit/list_box.h"
#include "toolkit/picture_box.h"
#include "toolkit/window.h"

#include <array>

namespace kiv::content {

// The pictures window: the picture store of the test and the enlarged view of
// one item's picture. Graphika(0) is the display slot, Graphika(k) holds the
// picture of left item k, and Spis_graf says which items have one.
class Kiv_Graphika : public toolkit::Window {
public:
    static constexpr int slot_count = 30;

    explicit Kiv_Graphika(const TestContent& content);

    std::array<toolkit::PictureBox, slot_count + 1> Graphika;
    toolkit::ListBox Spis_graf;
};

} // namespace kiv::content
