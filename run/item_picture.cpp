// The picture area follows the current item; a click enlarges its picture.
#include "content/numbers.h"
#include "run/kiv.h"
#include "run/pictures_window.h"

namespace kiv::run {
namespace {

// The flag of an item, as a number; a text that does not begin with one, the
// label entry and a position past the last flag all read as 0.
double picture_flag(const Kiv_Graphika& pictures, int item) {
    return content::read_number(pictures.Spis_graf.text(item));
}

// A flag can name an item the store has no slot for; such an item has no
// picture rather than someone else's.
bool has_slot(const Kiv_Graphika& pictures, int item) {
    return item >= 1 && item <= pictures.slot_count();
}

// A fitted picture's box: its sunken edge, two pixels on each side; the
// frame of a tool window with its title bar, generously, and the work area's
// margin that keeps it off the screen's edges.
constexpr int fitted_edge = 4 * 15;
constexpr int fitted_frame_width = 40 * 15;
constexpr int fitted_frame_height = 80 * 15;

} // namespace

void Kiv::Show_Item_Picture(Index16 Item) {
    Kiv_Graphika& window = pictures();
    if (picture_flag(window, Item) != 0 && has_slot(window, Item))
        Grafika[0].set_picture(window.Graphika[static_cast<std::size_t>(Item)].picture());
    else
        Grafika[0].set_picture(Grafika[1].picture());
    window.hide();
}

void Kiv::Grafika_Click(Index16 Index) {
    (void)Index; // both boxes enlarge the current item
    Kiv_Graphika& window = pictures();
    const int k = Current_Item;
    if (!(picture_flag(window, k) > 0) || !has_slot(window, k))
        return;
    const toolkit::PictureBox& slot = window.Graphika[static_cast<std::size_t>(k)];
    toolkit::PictureBox& display = window.Graphika[0];
    if (display.fit() == toolkit::PictureFit::Shrink) {
        show_fitted(window, slot);
        return;
    }
    display.set_width(slot.geometry().width);
    display.set_height(slot.geometry().height);
    display.set_picture(slot.picture());
    // Room for the narrow frame and the tool window's title bar.
    window.set_outer_width(slot.geometry().width + 100);
    window.set_outer_height(slot.geometry().height + 250);
    window.show();
}

void Kiv::show_fitted(Kiv_Graphika& window, const toolkit::PictureBox& slot) {
    // The whole picture inside the box's sunken edge, or as much of the
    // screen as is left beside the window's frame, scaled down.
    int width = slot.geometry().width + fitted_edge;
    int height = slot.geometry().height + fitted_edge;
    if (screen_work_area) {
        const base::Rect work = screen_work_area();
        const base::Rect room = toolkit::picture_place(toolkit::PictureFit::Shrink, width, height,
                                                       work.width - fitted_frame_width,
                                                       work.height - fitted_frame_height);
        width = room.width;
        height = room.height;
    }
    toolkit::PictureBox& display = window.Graphika[0];
    display.set_width(width);
    display.set_height(height);
    display.set_picture(slot.picture());
    // The frame wraps the box, however wide the platform draws it.
    window.set_client_size(width, height);
    window.show();
}

Kiv_Graphika* Kiv::pictures_window() const {
    return m_pictures && !m_pictures->closed() ? m_pictures.get() : nullptr;
}

Kiv_Graphika& Kiv::pictures() {
    // A window the learner closed is gone; the next use creates it afresh.
    if (!m_pictures || m_pictures->closed()) {
        m_pictures = std::make_unique<Kiv_Graphika>(m_content);
        window_created.emit(*m_pictures);
    }
    return *m_pictures;
}

} // namespace kiv::run
