// The dialog as designed: every control with its place, captions, colours,
// fonts and tooltips, and the handlers of its control arrays.
#include "appearance/cwiat.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace kiv::appearance {
namespace {

using base::Font;
using base::Rect;
using toolkit::Control;
using toolkit::ListBox;

template <typename T, std::size_t... K>
std::array<T, sizeof...(K)> numbered(const std::string& name, std::index_sequence<K...>) {
    return {T{name + "(" + std::to_string(K) + ")"}...};
}

void place(Control& c, Rect r, const char* tooltip, const char* accessible_name) {
    c.set_geometry(r);
    c.set_tooltip(tooltip);
    c.set_accessible_name(accessible_name);
}

const Font window_font{"Times New Roman", 12.0};
// The dialog's own background, until the learner's colours are applied.
constexpr base::Colour dialog_grey = base::rgb(128, 128, 128);
const Font label_font{"Times New Roman", 9.75};

// The red, green and blue rows share their text colours between the letter
// and the value label.
constexpr base::Colour row_colours[3] = {192, 49152, 12582912};

// The letters of the colour rows, the code line and the captions of the
// option buttons, one row of the table each.
void design_captions(std::array<toolkit::Label, 8>& captions) {
    struct LabelDesign {
        Rect geometry;
        const char* caption;
        const char* tooltip;
        const char* accessible_name;
    };
    const LabelDesign labels[8] = {
        {{120, 1560, 320, 315}, "Ч", "", "Червена съставка"},
        {{120, 2040, 320, 315}, "З", "", "Зелена съставка"},
        {{120, 2520, 320, 315}, "С", "", "Синя съставка"},
        {{795, 1150, 4020, 255},
         "Цвят",
         "Показва цифровата стойност на формирания цвят в 16-ична бройна система ",
         "Код на получения цвят"},
        {{3860, 3450, 1490, 285},
         "Размер  шрифт",
         "Показва размера на буквите във формирания текст ",
         "Надпис на размера на шрифта"},
        {{4200, 1560, 1155, 285},
         "Цвят форма",
         "За настройване цвета на фона на формата ",
         "Надпис: цвят на формата"},
        {{4200, 2040, 1155, 285},
         "Фон текст",
         "За настройване цвета на фона в текстовите полета ",
         "Надпис: фон на текста"},
        {{4200, 2520, 1155, 285},
         "Цвят текст",
         " За настройване цвета на текста в текстовите полета ",
         "Надпис: цвят на текста"},
    };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        place(captions[i], labels[i].geometry, labels[i].tooltip, labels[i].accessible_name);
        captions[i].set_caption(labels[i].caption);
        captions[i].set_centred(true);
        captions[i].set_font(label_font);
    }
}

// A row for each of red, green and blue: its slider, the value beside it and
// the option button that chooses what the colour is for.
void design_colour_rows(std::array<toolkit::Label, 8>& letters,
                        std::array<toolkit::Slider, 3>& sliders,
                        std::array<toolkit::Label, 3>& values,
                        std::array<toolkit::OptionButton, 3>& options) {
    struct RowDesign {
        int top;
        const char* slider_tooltip;
        const char* slider_name;
        const char* value;
        const char* value_tooltip;
        const char* value_name;
        const char* option_tooltip;
        const char* option_name;
    };
    const RowDesign rows[3] = {
        {1560, "Промяна на стойн остта на червената съставка ", "Червена съставка на цвета", "R",
         "Цифрова стойност на червения цвят в обхвата [0 - 255] ", "Стойност на червеното",
         " За настройване цвета на фона на формата ", "Цвят на формата"},
        {2040, "Промяна на стойн остта на зелената съставка ", "Зелена съставка на цвета", "G",
         "Цифрова стойност на зеления цвят в обхвата [0 - 255] ", "Стойност на зеленото",
         " За настройване цвета на фона в текстовите полета ", "Фон на текстовите полета"},
        {2520, "Промяна на стойн остта на синята съставка ", "Синя съставка на цвета", "B",
         "Цифрова стойност на синия цвят в обхвата [0 - 255] ", "Стойност на синьото",
         " За настройване цвета на текста в текстовите полета ", "Цвят на текста"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const RowDesign& row = rows[i];
        letters[i].set_foreground(row_colours[i]);

        place(sliders[i], {440, row.top, 3000, 315}, row.slider_tooltip, row.slider_name);
        sliders[i].set_font(window_font);

        place(values[i], {3440, row.top, 315, 315}, row.value_tooltip, row.value_name);
        values[i].set_caption(row.value);
        values[i].set_centred(true);
        values[i].set_font(label_font);
        values[i].set_foreground(row_colours[i]);

        place(options[i], {3860, row.top, 345, 285}, row.option_tooltip, row.option_name);
        options[i].set_font(window_font);
    }
}

} // namespace

Cwiat::Cwiat(toolkit::ListBox& appearance_list, std::function<void()> save,
             const toolkit::ScreenFonts& fonts)
    : Window("Cwiat"), picColor("picColor"),
      Label_Cv(numbered<toolkit::Label>("Label_Cv", std::make_index_sequence<8>{})),
      Slider1(numbered<toolkit::Slider>("Slider1", std::make_index_sequence<3>{})),
      Label_ST(numbered<toolkit::Label>("Label_ST", std::make_index_sequence<3>{})),
      Option1(numbered<toolkit::OptionButton>("Option1", std::make_index_sequence<3>{})),
      List_font{ListBox{"List_font(0)", true}, ListBox{"List_font(1)", false}},
      Text_Cv{toolkit::TextBox{"Text_Cv(0)"}}, mnu_zapis("mnu_zapis", "Запис"),
      mnu_Otkaz("mnu_Otkaz", "Отказ"), m_appearance(appearance_list), m_save(std::move(save)),
      m_fonts(fonts) {
    design();
    wire_handlers();
    Form_Load();
}

void Cwiat::design() {
    set_title("Формиране на цвят/избор на шрифт");
    set_client_size(5535, 4710);
    set_frame(toolkit::Frame::FixedSingle);
    set_placement(toolkit::Placement::CentreScreen);
    set_background(dialog_grey);
    set_font(window_font);

    place(picColor, {240, 120, 5055, 915}, "Получен изходен цвят", "Получен цвят");
    picColor.set_font(window_font);

    design_captions(Label_Cv);
    design_colour_rows(Label_Cv, Slider1, Label_ST, Option1);
    toolkit::OptionButton::group({&Option1[0], &Option1[1], &Option1[2]});
    Option1[0].set_checked(true);

    // The font names are never shown: the load step looks for the saved name
    // among them and hands it to the sample.
    place(List_font[0], {600, 2900, 2655, 1200}, " Определя избрания шрифт ", "Шрифтове на екрана");
    List_font[0].set_font(window_font);
    List_font[0].set_visible(false);
    List_font[0].set_storage_only(true);

    place(List_font[1], {3840, 3840, 855, 735}, " Определя размера на буквите ",
          "Размер на шрифта");
    List_font[1].set_font(label_font);
    for (const char* size : {"8", "9", "10", "11", "12", "13", "14"})
        List_font[1].add(size);

    place(Text_Cv[0], {600, 4200, 2655, 405},
          "Полето илюстрира шрифт, размер на букви, цвят и фон на букви ",
          "Образец на шрифта и цветовете");
    Text_Cv[0].set_text("Шрифт");
    Text_Cv[0].set_multi_line(false);
    Text_Cv[0].set_centred(true);
    Text_Cv[0].set_font(window_font);

    mnu_zapis.set_accessible_name("Запис");
    mnu_Otkaz.set_accessible_name("Отказ");

    // Tab order first; the labels and the hidden list take no focus.
    add_control(picColor);
    for (auto& slider : Slider1)
        add_control(slider);
    add_control(List_font[1]);
    add_control(Text_Cv[0]);
    for (auto& option : Option1)
        add_control(option);
    for (auto& label : Label_Cv)
        add_control(label);
    for (auto& label : Label_ST)
        add_control(label);
    add_control(List_font[0]);
    add_menu_item(mnu_zapis);
    add_menu_item(mnu_Otkaz);
    // The opening puts the focus on the swatch, so no option button is clicked by it.
    set_initial_focus(picColor);
}

void Cwiat::wire_handlers() {
    for (std::size_t i = 0; i < Option1.size(); ++i)
        Option1[i].on_click = [this, i] { Option1_Click(static_cast<Index16>(i)); };
    for (std::size_t i = 0; i < Slider1.size(); ++i)
        Slider1[i].on_scroll = [this, i] { Slider1_Scroll(static_cast<Index16>(i)); };
    for (std::size_t i = 0; i < List_font.size(); ++i)
        List_font[i].on_click = [this, i] { List_font_Click(static_cast<Index16>(i)); };
    mnu_zapis.on_click = [this] { mnu_zapis_Click(); };
    mnu_Otkaz.on_click = [this] { mnu_Otkaz_Click(); };
    // The close box is "Отказ": nothing is applied.
    on_close_box = [this] { mnu_Otkaz_Click(); };
}

} // namespace kiv::appearance
