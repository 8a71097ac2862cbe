#include "content/pictures_window.h"

namespace kiv::content {

Kiv_Graphika::Kiv_Graphika(const TestContent& content)
    : Window("Kiv_Graphika"), m_content(content) {
    set_title(content.address + " - Kiv picture");
    set_frame(toolkit::Frame::FixedToolWindow);
    set_placement(toolkit::Placement::SystemChooses);
}

} // namespace kiv::content
