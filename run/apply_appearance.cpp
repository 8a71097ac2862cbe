// "Запис": the one way the appearance list reaches the main window.
#include "run/apply_appearance.h"

#include "appearance/appearance_list.h"
#include "run/kiv.h"

namespace kiv::run {

using appearance::as_colour;
using appearance::colour_entry;
using appearance::font_name_entry;
using appearance::font_size_entry;
using appearance::read_colour;
using appearance::read_points;

void apply_appearance(Kiv& main_window) {
    Kiv& k = main_window;
    // Every value is read before anything is changed. The first appearance list holds the three
    // colour entries, the font name and the font size.
    const toolkit::ListBox& list = k.Cweta[0];
    // The colour entries 0, 1 and 2 hold the window colour, the text background and the text
    // colour.
    const base::Colour window_colour = as_colour(read_colour(list, colour_entry(0)));
    const base::Colour text_background = as_colour(read_colour(list, colour_entry(1)));
    const base::Colour text_colour = as_colour(read_colour(list, colour_entry(2)));
    const std::string font_name = list.text(font_name_entry);
    const double font_size = read_points(list, font_size_entry);

    k.set_background(window_colour);

    // The text background and text colour go to every Slowo list, to Prowerka[0] and to Ndapis.
    for (auto& phrases : k.Slowo)
        phrases.set_background(text_background);
    k.Prowerka[0].set_background(text_background);
    k.Ndapis.set_background(text_background);

    for (auto& phrases : k.Slowo)
        phrases.set_foreground(text_colour);
    k.Ndapis.set_foreground(text_colour);
    k.Prowerka[0].set_foreground(text_colour);

    // The font name and size go only to the Slowo lists and Prowerka[0], so Ndapis keeps its own
    // font.
    for (auto& phrases : k.Slowo)
        phrases.set_font_name(font_name);
    k.Prowerka[0].set_font_name(font_name);

    for (auto& phrases : k.Slowo)
        phrases.set_font_size(font_size);
    k.Prowerka[0].set_font_size(font_size);
}

} // namespace kiv::run
