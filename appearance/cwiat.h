#pragma once

#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/menu_item.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/screen_fonts.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"
#include "toolkit/window.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kiv::appearance {

using Index16 = std::int16_t;

// The colour and font dialog "Формиране на цвят/избор на шрифт". It edits the
// main window's appearance list in place and shows the result in its own
// previews; only "Запис" carries the list over to the main window, by calling
// `save` before the dialog closes. Created anew at every opening; its load
// step runs in the constructor, so a view made afterwards reads the loaded
// state.
class Cwiat : public toolkit::Window {
public:
    // The list is the main window's Cweta(0) and must outlive the dialog. The
    // screen fonts are read only by the load step.
    Cwiat(toolkit::ListBox& appearance_list, std::function<void()> save,
          const toolkit::ScreenFonts& fonts);

    toolkit::PictureBox picColor;                 // the mixed colour
    std::array<toolkit::Label, 8> Label_Cv;       // letters, code line, captions
    std::array<toolkit::Slider, 3> Slider1;       // red, green, blue part
    std::array<toolkit::Label, 3> Label_ST;       // the sliders' values
    std::array<toolkit::OptionButton, 3> Option1; // colour target, with its swatch
    std::array<toolkit::ListBox, 2> List_font;    // font names (hidden), sizes
    std::array<toolkit::TextBox, 1> Text_Cv;      // the sample
    toolkit::MenuItem mnu_zapis;
    toolkit::MenuItem mnu_Otkaz;

    std::int32_t Current_Colour = 0;
    std::uint8_t Current_Target = 0;
    int Red_Part = 0;
    int Green_Part = 0;
    int Blue_Part = 0;

    void Form_Load();
    void Fill_Font_List();
    void Opredeli_cwqt();
    void cwetowe_RGB(const std::int32_t& Colour);
    void Otdelni_Update();

    void Option1_Click(Index16 Index);
    void Slider1_Scroll(Index16 Index);
    void List_font_Click(Index16 Index);
    void mnu_zapis_Click();
    void mnu_Otkaz_Click();

private:
    void design();
    void wire_handlers();
    [[nodiscard]] std::int32_t slider_colour() const;

    // Cweta(0) of the main window.
    toolkit::ListBox& m_appearance;
    std::function<void()> m_save;
    const toolkit::ScreenFonts& m_fonts;
};

} // namespace kiv::appearance
