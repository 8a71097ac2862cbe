#include "run/pictures_window.h"

#include <cstddef>
#include <string>

namespace kiv::run {

Kiv_Graphika::Kiv_Graphika(const content::TestContent& content)
    : Window("Kiv_Graphika"), Spis_graf("Spis_graf") {
    // A test without a web address names only the window.
    set_title(content.address.empty() ? std::string("Kiv picture")
                                      : content.address + " - Kiv picture");
    set_frame(toolkit::Frame::FixedToolWindow);
    set_placement(toolkit::Placement::SystemChooses);

    // Until the first enlargement sizes the window, its frame wraps the
    // display slot as designed.
    const content::PictureSlot& display =
        content.Graphika.empty() ? content::PictureSlot{} : content.Graphika[0];
    set_client_size(display.width, display.height);

    const std::size_t slots = content.Graphika.size() < 31 ? 31 : content.Graphika.size();
    for (std::size_t k = 0; k < slots; ++k) {
        Graphika.emplace_back("Graphika(" + std::to_string(k) + ")");
        const content::PictureSlot slot =
            k < content.Graphika.size() ? content.Graphika[k] : content::PictureSlot{};
        // The store is never on screen, so where its boxes stand is of no
        // account; only their sizes are, as the size of the enlarged view.
        Graphika[k].set_geometry({0, 0, slot.width, slot.height});
        Graphika[k].set_picture(slot.picture);
        Graphika[k].set_visible(k == 0);
        // Only the display slot is ever on screen. A test of thousands of
        // items must not cost a native window per slot: Windows allows a
        // process no more than 10 000 of them.
        Graphika[k].set_storage_only(k != 0);
        add_control(Graphika[k]);
    }
    Graphika[0].set_accessible_name("Увеличена картина");
    if (content.fit_pictures) {
        Graphika[0].set_fit(toolkit::PictureFit::Shrink);
        // As large as the screen allows, so that the system cannot place it
        // partly off the screen.
        set_placement(toolkit::Placement::CentreScreen);
    }

    Spis_graf.set_geometry({3240, 480, 1695, 2055});
    Spis_graf.set_visible(false);
    Spis_graf.set_storage_only(true);
    Spis_graf.add_all(content.Spis_graf.entries());
    add_control(Spis_graf);
}

} // namespace kiv::run
