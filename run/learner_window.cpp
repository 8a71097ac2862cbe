/*
 * Collects the learner's name and, when the teacher asks, the class before a recorded test.
 * Zapochni, Enter in either box, Izhod, Esc and the close box all lead to two handlers.
 * Zapochni_Click checks each field with checked_learner_text, then either shows the refusal in
 * Zabelezka and keeps the window open, or stores the learner. Both handlers end in finish, which
 * closes the window and calls on_finished.
 */
#include "run/learner_window.h"

#include "run/learner_name.h"

#include <variant>

namespace kiv::run {

namespace {
// One font for the window and, through the loop in design, for each of its controls.
const base::Font window_font{"Times New Roman", 12.0};
} // namespace

Kiv_Uchenik::Kiv_Uchenik(const std::string& folder, bool ask_class)
    : Window("Kiv_Uchenik"), Nadpis_ime("Nadpis_ime"), Ime("Ime"), Nadpis_klas("Nadpis_klas"),
      Klas("Klas"), Kade("Kade"), Zabelezka("Zabelezka"), Zapochni("Zapochni"), Izhod("Izhod"),
      m_ask_class(ask_class) {
    design(folder);
    Zapochni.on_click = [this] { Zapochni_Click(); };
    Izhod.on_click = [this] { Izhod_Click(); };
    Ime.on_enter = [this] { Zapochni_Click(); };
    Klas.on_enter = [this] { Zapochni_Click(); };
    on_escape = [this] { Izhod_Click(); };
    on_close_box = [this] { Izhod_Click(); };
}

void Kiv_Uchenik::design(const std::string& folder) {
    set_title("Kiv: кой решава теста");
    set_client_size(6000, 3480);
    set_frame(toolkit::Frame::FixedSingle);
    set_placement(toolkit::Placement::CentreScreen);
    set_font(window_font);

    struct Place {
        toolkit::Control& control;
        base::Rect geometry;
        const char* accessible_name;
    };
    const Place places[] = {
        {Nadpis_ime, {120, 180, 1500, 315}, ""},
        {Ime, {1680, 120, 4200, 420}, "Име и фамилия"},
        {Nadpis_klas, {120, 720, 1500, 315}, ""},
        {Klas, {1680, 660, 4200, 420}, "Клас"},
        {Kade, {120, 1200, 5760, 780}, "Къде се записва резултатът"},
        {Zabelezka, {120, 2040, 5760, 720}, "Бележка"},
        {Zapochni, {1680, 2880, 2040, 480}, "Започни теста"},
        {Izhod, {3840, 2880, 2040, 480}, "Изход без тест"},
    };
    for (const Place& p : places) {
        p.control.set_geometry(p.geometry);
        p.control.set_font(window_font);
        // Labels carry an empty name, so none is set for them here.
        if (*p.accessible_name != '\0')
            p.control.set_accessible_name(p.accessible_name);
    }
    Nadpis_ime.set_caption("Име:");
    Ime.set_editable(true);
    Nadpis_klas.set_caption("Клас:");
    Klas.set_editable(true);
    // Without ask_class the class row is hidden and Zapochni_Click leaves the group empty.
    Nadpis_klas.set_visible(m_ask_class);
    Klas.set_visible(m_ask_class);
    Kade.set_caption("Резултатът ще се запише в папка " + folder);
    Zabelezka.set_live_status(true);
    Zapochni.set_caption("Започни");
    Izhod.set_caption("Изход");

    // The labels are read with the boxes they name; the tab order is the
    // order on screen.
    add_control(Nadpis_ime);
    add_control(Ime);
    add_control(Nadpis_klas);
    add_control(Klas);
    add_control(Kade);
    add_control(Zabelezka);
    add_control(Zapochni);
    add_control(Izhod);
    set_initial_focus(Ime);
}

void Kiv_Uchenik::Zapochni_Click() {
    // The name is checked before the class, so only the first refusal is shown; once that is
    // mended, the next one may appear.
    auto name = checked_learner_text(Ime.text(), "Име");
    if (const auto* refused = std::get_if<Refusal>(&name)) {
        Zabelezka.set_caption(refused->sentence);
        return;
    }
    results::Learner learner{std::get<std::string>(std::move(name)), {}};
    if (m_ask_class) {
        auto group = checked_learner_text(Klas.text(), "Клас");
        if (const auto* refused = std::get_if<Refusal>(&group)) {
            Zabelezka.set_caption(refused->sentence);
            return;
        }
        learner.group = std::get<std::string>(std::move(group));
    }
    // Stored only once every field that was asked for has passed; a refused try leaves m_learner
    // as it was.
    m_learner = std::move(learner);
    finish();
}

void Kiv_Uchenik::Izhod_Click() {
    // An empty learner is what tells on_finished that Kiv should end with nothing written.
    m_learner.reset();
    finish();
}

void Kiv_Uchenik::finish() {
    // A second call after the window has closed returns here, so on_finished runs at most once.
    if (closed())
        return;
    close();
    if (on_finished)
        on_finished();
}

} // namespace kiv::run
