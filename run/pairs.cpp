// The four buttons: recording and withdrawing answer lines, and the guards
// and enabled states of evaluation and explanation.
#include "content/numbers.h"
#include "run/kiv.h"

namespace kiv::run {

using content::decimal;

void Kiv::Uprawl_Click(Index16 Index) {
    // Before the action: a change of the counts made by this press reaches
    // "Оцени" only at the next press.
    Update_Evaluate_Button();
    switch (Index) {
    case 0:
        Record_Pair();
        break;
    case 1:
        Withdraw_Pair();
        break;
    case 2:
        if (Slowo[2].count() < 1)
            return;
        Evaluate_Test();
        Uprawl[3].set_enabled(true);
        Uprawl[2].set_enabled(false);
        break;
    case 3:
        // "Избрах" enabled means the test is not evaluated yet.
        if (Uprawl[0].enabled()) {
            if (Slowo[1].selected() == -1 || Slowo[0].selected() == -1)
                return;
            Explain_Selected();
            Uprawl[3].set_enabled(false);
        } else {
            if (Slowo[2].selected() == -1)
                return;
            Explain_Recorded();
            Uprawl[2].set_enabled(false);
        }
        break;
    default:
        break;
    }
}

void Kiv::Record_Pair() {
    const int i0 = Slowo[0].selected();
    const int i1 = Slowo[1].selected();
    if (i0 == -1 || i1 == -1)
        return;
    const std::string left = Slowo[0].text(i0);
    const std::string right = Slowo[1].text(i1);
    Slowo[2].add(left + " " + right);
    dum_N[2].add(dum_N[0].text(i0));
    dum_N[3].add(dum_N[1].text(i1));
    Slowo[0].remove(i0);
    Slowo[1].remove(i1);
    dum_N[0].remove(i0);
    dum_N[1].remove(i1);
    Show_Remaining();
}

namespace {
// The first position of an id list holding id. The id lists hold "1", "2", ...
// in order, each once, so a canonical id stands at its value - 1; anything
// else falls back to the scan.
int find_id(const toolkit::ListBox& ids, const std::string& id) {
    if (!id.empty() && id.size() <= 9 && id[0] != '0' &&
        id.find_first_not_of("0123456789") == std::string::npos) {
        const int guess = std::stoi(id) - 1;
        if (ids.text(guess) == id)
            return guess;
    }
    for (int k = 0; k < ids.count(); ++k)
        if (ids.text(k) == id)
            return k;
    return -1;
}
} // namespace

void Kiv::Withdraw_Pair() {
    const int r = Slowo[2].selected();
    if (r == -1)
        return;
    const int left = find_id(dum_N[4], dum_N[2].text(r));
    Slowo[0].add(m_content.Danni[0].text(left));
    const int right = find_id(dum_N[5], dum_N[3].text(r));
    Slowo[1].add(m_content.Danni[1].text(right));

    dum_N[2].remove(r);
    dum_N[3].remove(r);
    Slowo[2].remove(r);
    if (Slowo[2].count() > r)
        Slowo[2].set_selected(r);
    Rebuild_Item_Ids();
    Show_Remaining();
    if (Slowo[2].selected() == -1 && Slowo[2].count() >= 1)
        Slowo[2].set_selected(Slowo[2].count() - 1);
}

void Kiv::Show_Remaining() {
    const int a = Slowo[0].count();
    const int b = Slowo[1].count();
    Ndapis.set_caption("Остават: " + decimal(a < b ? a : b));
}

} // namespace kiv::run
