#include "content/pictures_window.h"

#include <cstddef>
#include <string>
#include <utility>

namespace kiv::content {
namespace {

template <std::size_t... K>
std::array<toolkit::PictureBox, sizeof...(K)> make_slots(std::index_sequence<K...>) {
    return {toolkit::PictureBox{"Graphika(" + std::to_string(K) + ")"}...};
}

} // namespace

Kiv_Graphika::Kiv_Graphika(const TestContent& content)
    : Window("Kiv_Graphika"), Graphika(make_slots(std::make_index_sequence<slot_count + 1>{})),
      Spis_graf("Spis_graf") {
    static_assert(std::tuple_size_v<decltype(Graphika)> ==
                  std::tuple_size_v<decltype(TestContent::Graphika)>);

    set_title(content.address + " - Kiv picture");
    set_frame(toolkit::Frame::FixedToolWindow);
    set_placement(toolkit::Placement::SystemChooses);

    // Until the first enlargement sizes the window, its frame wraps the
    // display slot as designed.
    const PictureSlot& display = content.Graphika[0];
    set_client_size(display.width, display.height);

    for (std::size_t k = 0; k < Graphika.size(); ++k) {
        const PictureSlot& slot = content.Graphika[k];
        // The store is never on screen, so where its boxes stand is of no
        // account; only their sizes are, as the size of the enlarged view.
        Graphika[k].set_geometry({0, 0, slot.width, slot.height});
        Graphika[k].set_picture(slot.picture);
        Graphika[k].set_visible(k == 0);
        add_control(Graphika[k]);
    }
    Graphika[0].set_accessible_name("Увеличена картина");

    Spis_graf.set_geometry({3240, 480, 1695, 2055});
    Spis_graf.set_visible(false);
    Spis_graf.set_storage_only(true);
    Spis_graf.add_all(content.Spis_graf.entries());
    add_control(Spis_graf);
}

} // namespace kiv::content
