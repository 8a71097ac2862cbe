#include "appearance/cwiat.h"

#include "run/kiv.h"

namespace kiv::appearance {

Cwiat::Cwiat(run::Kiv& main_window, const toolkit::ScreenFonts& fonts)
    : Window("Cwiat"), m_main(main_window), m_fonts(fonts) {
    set_title("Формиране на цвят/избор на шрифт");
    set_client_size(5535, 4710);
    set_background(8421504);
}

} // namespace kiv::appearance
