// The main window as designed: every control with its place, captions,
// colours and tooltips, before the load step fills it from the content.
#include "appearance/cwiat.h"
#include "run/colours.h"
#include "run/kiv.h"
#include "run/pictures_window.h"

#include <array>
#include <string>
#include <vector>

namespace kiv::run {
namespace {

using base::Rect;
using toolkit::Button;
using toolkit::ListBox;
using toolkit::PictureBox;
using toolkit::TextBox;

// Sets the geometry, the tooltip and the name a screen reader speaks in one call; design_buttons
// passes each button's caption as that name.
void place(toolkit::Control& c, Rect r, const char* tooltip, const char* accessible_name) {
    c.set_geometry(r);
    c.set_tooltip(tooltip);
    c.set_accessible_name(accessible_name);
}

// Hides a list and marks it storage-only, so it holds rows for the handlers to read and write but
// never shows.
void make_storage(ListBox& list) {
    list.set_visible(false);
    list.set_storage_only(true);
}

// The rows of the hidden list Cweta(0), added in this order by design_storage: a first row of
// text, then one value per row.
const std::vector<std::string> appearance_entries = {
    "всичко това е за управление на цветове",
    "Times New Roman",
    "12",
    "128",
    "128",
    "0",
    "0",
    "16777215",
    "0",
    "128",
    "0",
    "8",
    "8",
    "0",
    "0",
    "192",
    "192",
    "0",
    "0",
};

// Every button with its colour; the caption is the name spoken.
void design_buttons(std::array<Button, 4>& buttons) {
    struct ButtonDesign {
        Rect geometry;
        const char* caption;
        const char* tooltip;
        base::Colour background;
    };
    // In the order of Uprawl, which the switch in Uprawl_Click relies on: 0 records a pair, 1
    // withdraws one, 2 evaluates and 3 explains.
    const ButtonDesign designs[] = {
        {{1200, 4200, 1215, 375}, "Избрах", "Натиснете бутон за избор", colours::record_button},
        {{4680, 4200, 1215, 375},
         "Върни",
         "Изтрива / възстановява направения избор",
         colours::withdraw_button},
        {{8400, 4200, 1215, 375},
         "Оцени",
         "Преустановява теста и формира оценка",
         colours::evaluate_button},
        {{9720, 50, 1215, 375}, "Обясни", "Дава обяснения", colours::explain_button},
    };
    // Walks the buttons by index, so designs must hold exactly as many entries as the array has
    // buttons.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        place(buttons[i], designs[i].geometry, designs[i].tooltip, designs[i].caption);
        buttons[i].set_caption(designs[i].caption);
        buttons[i].set_background(designs[i].background);
    }
}

} // namespace

// Names each control after its array slot, such as "Slowo(2)". It then lays the window out and
// wires the handlers, and only then runs Form_Load, so the load step finds every list placed and
// every click routed. With LoadStep::Skip the lists stay as designed. m_content is kept by
// reference, so the content must outlive the window.
Kiv::Kiv(const content::TestContent& content, LoadStep load)
    : Window("Kiv"), Slowo{ListBox{"Slowo(0)", true}, ListBox{"Slowo(1)", true},
                           ListBox{"Slowo(2)", false}},
      Uprawl{Button{"Uprawl(0)"}, Button{"Uprawl(1)"}, Button{"Uprawl(2)"}, Button{"Uprawl(3)"}},
      Ndapis{"Ndapis"}, Prowerka{TextBox{"Prowerka(0)"}, TextBox{"Prowerka(1)"}},
      Grafika{PictureBox{"Grafika(0)"}, PictureBox{"Grafika(1)"}}, Izhod{"Izhod", "Exit"},
      Cwqt{"Cwqt", "Color"}, dum_N{ListBox{"dum_N(0)"}, ListBox{"dum_N(1)"}, ListBox{"dum_N(2)"},
                                   ListBox{"dum_N(3)"}, ListBox{"dum_N(4)"}, ListBox{"dum_N(5)"},
                                   ListBox{"dum_N(6)"}},
      Nastroiki{"Nastroiki"}, Cweta{ListBox{"Cweta(0)"}}, m_content(content) {
    design();
    wire_handlers();
    if (load == LoadStep::Run)
        Form_Load();
}

Kiv::~Kiv() {
    // The child windows go first: their views may still point at our controls.
    m_dialog.reset();
    m_pictures.reset();
}

void Kiv::design() {
    // A title of 29 spaces leaves the title bar with no visible text.
    set_title(std::string(29, ' '));
    set_background(colours::window);
    set_client_size(11865, 7005);
    set_font(base::Font{});
    set_frame(toolkit::Frame::FixedSingle);
    set_placement(toolkit::Placement::CentreScreen);

    // One tooltip shared by both phrase lists.
    const char* const pick = "Посочете елемента в релацията";
    place(Slowo[0], {240, 480, 6105, 2055}, pick, "Леви изрази");
    place(Slowo[1], {6360, 480, 3375, 2055}, pick, "Десни изрази");
    place(Slowo[2], {840, 2640, 9375, 1485}, "Набор от вече въведени отговори",
          "Въведени отговори");

    design_buttons(Uprawl);
    // Оцени starts disabled, and Uprawl_Click also refuses it while no answer line exists.
    Uprawl[2].set_enabled(false);

    place(Ndapis, {4440, 0, 1455, 375}, "Извежда резултатите в края на теста", "Резултат");
    Ndapis.set_caption("Оставащи:");
    Ndapis.set_centred(true);
    Ndapis.set_background(colours::remaining_count);
    // Spoken as it changes: the count, "Оцени" becoming available, the grade
    // and the explanation reach a learner who does not see them.
    Ndapis.set_live_status(true);
    Ndapis.tell_when_enabled(Uprawl[2], "Оцени е достъпен");

    place(Prowerka[1], {10440, 3120, 495, 495}, "зелено - Вярно; червено - Грешно",
          "Вярно или грешно");
    // The correct/wrong indicator starts hidden and in its correct colour; Slowo_Click sets its
    // colour and text for each selected line.
    Prowerka[1].set_visible(false);
    Prowerka[1].set_background(colours::indicator_correct);
    Prowerka[1].set_centred(true);

    place(Prowerka[0], {1800, 4680, 9135, 2055}, "", "Указания и обяснения");
    Prowerka[0].set_multi_line(true);
    Prowerka[0].set_background(colours::explanation);
    Ndapis.tell_text_of(Prowerka[0]);
    // Rows of the answer list are read together with the indicator's text.
    Slowo[2].tell_rows_with(Prowerka[1]);

    place(Grafika[0], {120, 4680, 1575, 1335}, "", "Картина към елемента");
    place(Grafika[1], {120, 5760, 1575, 1335}, "", "Празна картина");
    Grafika[1].set_visible(false);
    // With fit_pictures the small picture shrinks to fit its box.
    if (m_content.fit_pictures)
        Grafika[0].set_fit(toolkit::PictureFit::Shrink);

    Izhod.set_accessible_name("Изход");
    Cwqt.set_accessible_name("Цветове и шрифт");

    // Tab order.
    add_control(Slowo[0]);
    add_control(Slowo[1]);
    add_control(Slowo[2]);
    add_control(Uprawl[0]);
    add_control(Uprawl[1]);
    add_control(Uprawl[2]);
    add_control(Ndapis);
    add_control(Prowerka[1]);
    add_control(Prowerka[0]);
    add_control(Uprawl[3]);
    add_control(Grafika[0]);
    add_control(Grafika[1]);
    add_menu_item(Izhod);
    add_menu_item(Cwqt);
    set_initial_focus(Slowo[0]);

    // Runs last, so every hidden list is added after all the visible controls and the tab order
    // listed above comes first.
    design_storage();
}

void Kiv::design_storage() {
    for (auto& list : dum_N) {
        make_storage(list);
        add_control(list);
    }
    // dum_N(6) gets one heading row and 49 rows of "0", 50 rows in all.
    dum_N[6].add("Списък за ???");
    for (int i = 0; i < 49; ++i)
        dum_N[6].add("0");
    make_storage(Nastroiki);
    add_control(Nastroiki);
    Nastroiki.add("Zapiswam po-malkiq broj");
    make_storage(Cweta[0]);
    add_control(Cweta[0]);
    for (const auto& entry : appearance_entries)
        Cweta[0].add(entry);
}

void Kiv::wire_handlers() {
    // Each lambda keeps its array index, so one handler serves a whole control array and learns
    // from Index which control fired.
    for (std::size_t i = 0; i < Slowo.size(); ++i)
        Slowo[i].on_click = [this, i] { Slowo_Click(static_cast<Index16>(i)); };
    for (std::size_t i = 0; i < dum_N.size(); ++i)
        dum_N[i].on_click = [this, i] { dum_N_Click(static_cast<Index16>(i)); };
    for (std::size_t i = 0; i < Uprawl.size(); ++i)
        Uprawl[i].on_click = [this, i] { Uprawl_Click(static_cast<Index16>(i)); };
    for (std::size_t i = 0; i < Grafika.size(); ++i)
        Grafika[i].on_click = [this, i] { Grafika_Click(static_cast<Index16>(i)); };
    Izhod.on_click = [this] { Izhod_Click(); };
    Cwqt.on_click = [this] { Cwqt_Click(); };
    // The close box ends the whole program, as "Exit" does.
    on_close_box = [this] { Izhod_Click(); };
}

const toolkit::ScreenFonts& Kiv::screen_fonts() const {
    // Until the front end sets fonts, a static empty set is returned, so callers always get a
    // reference and never a null.
    static const toolkit::FixedScreenFonts none{{}};
    return m_screen_fonts ? *m_screen_fonts : none;
}

appearance::Cwiat* Kiv::dialog() const {
    // A dialog that has closed is still held in m_dialog, but it is reported as null here.
    return m_dialog && !m_dialog->closed() ? m_dialog.get() : nullptr;
}

} // namespace kiv::run
