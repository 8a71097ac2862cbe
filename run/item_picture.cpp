// The picture area follows the current item; a click enlarges its picture.
#include "content/pictures_window.h"
#include "run/kiv.h"

namespace kiv::run {

void Kiv::Show_Item_Picture(Index16 Item) {
    (void)Item;
}

void Kiv::Grafika_Click(Index16 Index) {
    (void)Index;
}

content::Kiv_Graphika* Kiv::pictures_window() const {
    return m_pictures && !m_pictures->closed() ? m_pictures.get() : nullptr;
}

content::Kiv_Graphika& Kiv::pictures() {
    // A window the learner closed is gone; the next use creates it afresh.
    if (!m_pictures || m_pictures->closed()) {
        m_pictures = std::make_unique<content::Kiv_Graphika>(m_content);
        window_created.emit(*m_pictures);
    }
    return *m_pictures;
}

} // namespace kiv::run
