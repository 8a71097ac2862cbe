// The load step and the procedures it runs, the "Оцени" rule and the menu.
#include "appearance/cwiat.h"
#include "content/numbers.h"
#include "run/apply_appearance.h"
#include "run/kiv.h"
#include "run/phrase_order.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kiv::run {

using content::decimal;
using content::read_number;
using content::to_int;

void Kiv::Form_Load() {
    const auto& settings = m_content.Danni[3];
    Correct_Count = 0;
    // The load step comes right before the window shows: the attempt's
    // time starts here.
    m_shown_at = std::chrono::system_clock::now();
    m_graded = false;
    set_title(settings.text(0));
    set_outer_width(to_int(read_number(settings.text(1))));
    Slowo[0].set_left(to_int(read_number(settings.text(2))));
    Slowo[0].set_width(to_int(read_number(settings.text(3))));
    Slowo[1].set_left(to_int(read_number(settings.text(4))));
    Slowo[1].set_width(to_int(read_number(settings.text(5))));
    Prowerka[0].set_text(m_content.Ukazanie);

    Nastroiki.set_text(0, decimal(m_content.correct_combinations()));

    Fill_Id_Lists();
    Fill_Phrase_Lists();
    Rebuild_Item_Ids();

    Slowo[0].set_selected(0);
    Slowo[1].set_selected(0);
    Update_Evaluate_Button();
}

void Kiv::Fill_Id_Lists() {
    const int p = m_content.Danni[0].count();
    const int q = m_content.Danni[1].count();
    dum_N[4].clear();
    for (int i = 1; i <= p; ++i)
        dum_N[4].add(decimal(i));
    dum_N[5].clear();
    for (int i = 1; i <= q; ++i)
        dum_N[5].add(decimal(i));
}

void Kiv::Fill_Phrase_Lists() {
    for (std::size_t side = 0; side < 2; ++side)
        Slowo[side].set_order(phrase_list_order(m_content.order[side], m_content.Danni[side]));
    Slowo[0].add_all(m_content.Danni[0].entries());
    Slowo[1].add_all(m_content.Danni[1].entries());
}

void Kiv::Rebuild_Item_Ids() {
    // Each shown phrase gets the id of the first equal content entry; the
    // content list's index finds it without a scan.
    for (int side = 0; side < 2; ++side) {
        auto& ids = dum_N[static_cast<std::size_t>(side)];
        const auto& shown = Slowo[static_cast<std::size_t>(side)];
        const auto& phrases = m_content.Danni[static_cast<std::size_t>(side)];
        const auto& id_list = dum_N[static_cast<std::size_t>(4 + side)];
        ids.clear();
        if (phrases.has_repeats()) {
            rebuild_repeated_ids(side);
            continue;
        }
        for (const auto& phrase : shown.entries())
            ids.add(id_list.text(phrases.find_first(phrase)));
    }
}

void Kiv::rebuild_repeated_ids(int side) {
    // One answer offered several times: its copies read the same, so any of
    // its ids would do; each shown copy takes the lowest id that no other
    // copy and no answer line holds, and every id stays in exactly one place.
    const auto s = static_cast<std::size_t>(side);
    const auto& phrases = m_content.Danni[s];
    const auto& id_list = dum_N[4 + s];
    std::unordered_map<std::string_view, std::deque<int>> free_positions;
    for (int j = 0; j < phrases.count(); ++j)
        free_positions[phrases.text(j)].push_back(j);
    std::unordered_set<std::string> taken(dum_N[2 + s].entries().begin(),
                                          dum_N[2 + s].entries().end());
    for (auto& [text, positions] : free_positions)
        std::erase_if(positions, [&](int j) { return taken.count(id_list.text(j)) != 0; });
    for (const auto& phrase : Slowo[s].entries()) {
        auto& positions = free_positions[phrase];
        if (positions.empty()) {
            // Cannot happen while every shown phrase comes from the content;
            // the first equal entry is then the best guess.
            dum_N[s].add(id_list.text(phrases.find_first(phrase)));
            continue;
        }
        dum_N[s].add(id_list.text(positions.front()));
        positions.pop_front();
    }
}

void Kiv::Update_Evaluate_Button() {
    // Counted in int: three times a 16-bit count does not fit 16 bits.
    const int a = Slowo[2].count();
    const int b = Slowo[1].count();
    Uprawl[2].set_enabled(a >= 3 * b);
}

void Kiv::Izhod_Click() {
    if (on_end_program)
        on_end_program();
}

void Kiv::Cwqt_Click() {
    if (m_dialog && !m_dialog->closed()) {
        m_dialog->show(); // only brings it forward
        return;
    }
    // A closed dialog is dropped here, never inside one of its own handlers.
    m_dialog = std::make_unique<appearance::Cwiat>(
        Cweta[0], [this] { apply_appearance(*this); }, screen_fonts());
    window_created.emit(*m_dialog);
    m_dialog->show();
}

} // namespace kiv::run
