// The dialog's load step and handlers: they edit the main window's appearance
// list in place and keep the previews in step with it.
#include "appearance/cwiat.h"

#include "appearance/appearance_list.h"
#include "content/numbers.h"

#include <cstdio>
#include <string>

namespace kiv::appearance {
namespace {

// Nine chars hold eight hex digits and the terminator; a negative value shows its 32 bits, so -1
// gives FFFFFFFF.
std::string upper_hex(std::int32_t value) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return digits;
}

} // namespace

std::int32_t Cwiat::slider_colour() const {
    // Red in the low byte, green next, blue above: sliders at 255, 128 and 0 give 255 + 32768 =
    // 33023.
    return Slider1[0].value() + 256 * Slider1[1].value() + 65536 * Slider1[2].value();
}

void Cwiat::Form_Load() {
    toolkit::ListBox& cweta = m_appearance;

    // The dialog itself takes the font named in the list, so the font list can select that name
    // when it compares with font().name.
    base::Font own = font();
    own.name = cweta.text(font_name_entry);
    set_font(own);

    List_font[0].clear();
    Fill_Font_List();

    for (int i = 0; i < List_font[0].count(); ++i)
        if (List_font[0].text(i) == cweta.text(font_name_entry))
            List_font[0].set_selected(i);

    // The preview text takes the stored size, and the size list selects the entry whose text
    // equals it exactly.
    Text_Cv[0].set_font_size(read_points(cweta, font_size_entry));

    for (int i = 0; i < List_font[1].count(); ++i)
        if (List_font[1].text(i) == cweta.text(font_size_entry))
            List_font[1].set_selected(i);

    // Run before the sliders are read, so the parts of target 0 already agree with its colour.
    Opredeli_cwqt();

    for (int part = 0; part < 3; ++part)
        Slider1[static_cast<std::size_t>(part)].set_value(read_colour(cweta, part_entry(0, part)));
}

void Cwiat::Fill_Font_List() {
    List_font[0].clear();
    for (int i = 0; i < m_fonts.count(); ++i)
        List_font[0].add(m_fonts.name(i));
    // Every equal entry is selected in turn, so the last one stays selected.
    for (int j = 0; j < List_font[0].count(); ++j)
        if (List_font[0].text(j) == font().name)
            List_font[0].set_selected(j);
}

// Paints the previews from the three applied colour entries, then rewrites every part entry from
// its colour, so any part that disagreed is overwritten.
void Cwiat::Opredeli_cwqt() {
    toolkit::ListBox& cweta = m_appearance;

    const auto window_colour = as_colour(read_colour(cweta, colour_entry(0)));
    picColor.set_background(window_colour);
    Option1[0].set_background(window_colour);

    const auto text_background = as_colour(read_colour(cweta, colour_entry(1)));
    Text_Cv[0].set_background(text_background);
    Option1[1].set_background(text_background);

    const auto text_colour = as_colour(read_colour(cweta, colour_entry(2)));
    Text_Cv[0].set_foreground(text_colour);
    Option1[2].set_background(text_colour);

    // From here on the parts of every target agree with its colour.
    for (int t = 0; t < colour_target_count; ++t) {
        // Covers all four targets, the buttons' entries 15 to 18 included, which end at the list's
        // last entry.
        const std::int32_t colour = read_colour(cweta, colour_entry(t));
        cwetowe_RGB(colour);
        cweta.set_text(part_entry(t, 0), colour_text(Red_Part));
        cweta.set_text(part_entry(t, 1), colour_text(Green_Part));
        cweta.set_text(part_entry(t, 2), colour_text(Blue_Part));
    }
}

// The inverse of slider_colour, ignoring the highest byte: 33023 gives red 255, green 128, blue 0.
void Cwiat::cwetowe_RGB(const std::int32_t& Colour) {
    const auto bits = static_cast<std::uint32_t>(Colour);
    Red_Part = static_cast<int>(bits & 0xFFu);
    Green_Part = static_cast<int>((bits >> 8) & 0xFFu);
    Blue_Part = static_cast<int>((bits >> 16) & 0xFFu);
}

void Cwiat::Otdelni_Update() {
    for (std::size_t i = 0; i < Label_ST.size(); ++i)
        Label_ST[i].set_caption(content::decimal(Slider1[i].value()));

    // Only targets 0 to 2 have a preview; any other leaves the previews alone but still shows the
    // colour swatch and its code.
    const base::Colour colour = as_colour(Current_Colour);
    switch (Current_Target) {
    case 0:
        set_background(colour);
        Option1[0].set_background(colour);
        break;
    case 1:
        Text_Cv[0].set_background(colour);
        Option1[1].set_background(colour);
        break;
    case 2:
        Text_Cv[0].set_foreground(colour);
        Option1[2].set_background(colour);
        break;
    default:
        break;
    }

    picColor.set_background(colour);
    // For 33023 the caption ends with "33023 /H80FF".
    Label_Cv[3].set_caption(std::string("Цвят в 10/16-тичен код =") + " " +
                            content::decimal(Current_Colour) + " /H" + upper_hex(Current_Colour));
}

void Cwiat::Option1_Click(Index16 Index) {
    // Only the three option buttons name a target; the buttons' colour has none.
    if (Index < 0 || Index >= static_cast<Index16>(Option1.size()))
        return;
    // The sliders take the target's stored parts, and the colour is rebuilt from them rather than
    // read from its colour entry.
    Current_Target = static_cast<std::uint8_t>(Index);
    toolkit::ListBox& cweta = m_appearance;
    for (int part = 0; part < 3; ++part)
        Slider1[static_cast<std::size_t>(part)].set_value(
            read_colour(cweta, part_entry(Index, part)));
    Current_Colour = slider_colour();
    Otdelni_Update();
}

void Cwiat::Slider1_Scroll(Index16 Index) {
    if (Index < 0 || Index >= static_cast<Index16>(Slider1.size()))
        return;
    toolkit::ListBox& cweta = m_appearance;
    // Slider Index writes part Index of the current target: with target 1, colour entry 7 and
    // slider 2 goes to entry 10.
    const int b = colour_entry(Current_Target);
    cweta.set_text(b + Index + 1, colour_text(Slider1[static_cast<std::size_t>(Index)].value()));
    Current_Colour = slider_colour();
    // The colour entry is rewritten from all three sliders so it stays in step with its parts.
    cweta.set_text(b, colour_text(Current_Colour));
    Otdelni_Update();
}

void Cwiat::List_font_Click(Index16 Index) {
    toolkit::ListBox& cweta = m_appearance;
    // Index 0 is the name list and 1 the size list; any other index and an empty selection change
    // nothing.
    if (Index == 0) {
        const toolkit::ListBox& names = List_font[0];
        if (names.selected() < 0)
            return;
        const std::string name = names.text(names.selected());
        Text_Cv[0].set_font_name(name);
        cweta.set_text(font_name_entry, name);
    } else if (Index == 1) {
        const toolkit::ListBox& sizes = List_font[1];
        if (sizes.selected() < 0)
            return;
        Text_Cv[0].set_font_size(content::read_number(sizes.text(sizes.selected())));
        // The box may report a size near the one asked for; the whole number
        // nearest to it (halves to even) is what the list keeps.
        cweta.set_text(font_size_entry,
                       content::decimal(content::to_int(Text_Cv[0].reported_font_size())));
    }
}

void Cwiat::mnu_zapis_Click() {
    // The save callback may be unset; the dialog closes either way.
    if (m_save)
        m_save();
    close();
}

void Cwiat::mnu_Otkaz_Click() {
    // The list keeps every change made meanwhile; only "Запис" applies it.
    close();
}

} // namespace kiv::appearance
