// Each visible list and its hidden id list stay on the same position; the
// current item and the correct/wrong indicator follow the selection.
#include "content/grade.h"
#include "content/numbers.h"
#include "run/colours.h"
#include "run/kiv.h"

namespace kiv::run {

using content::read_number;
using content::to_int16;

void Kiv::Slowo_Click(Index16 Index) {
    switch (Index) {
    case 0: {
        const int i = Slowo[0].selected();
        if (i < 0)
            return;
        dum_N[0].set_selected(i); // echoes once through dum_N_Click(0)
        // The item number comes from the hidden id list at the same position, since the visible
        // phrase list need not keep the content's order.
        Current_Item = to_int16(read_number(dum_N[0].text(i)));
        Show_Item_Picture(Current_Item);
        break;
    }
    case 1: {
        const int i = Slowo[1].selected();
        if (i < 0)
            return;
        dum_N[1].set_selected(i);
        break;
    }
    case 2: {
        const int r = Slowo[2].selected();
        if (r < 0)
            return;
        // Selecting an answer line clears any explanation shown for the previous one.
        Prowerka[0].set_text("");
        dum_N[2].set_selected(r);
        Current_Item = to_int16(read_number(dum_N[2].text(r)));
        Show_Item_Picture(Current_Item);
        // Both ids of the line decide the verdict: the indicator takes the correct or the wrong
        // colour and tells ДА or НЕ.
        if (content::is_right_line(m_content, {content::to_int(read_number(dum_N[2].text(r))),
                                               content::to_int(read_number(dum_N[3].text(r)))})) {
            Prowerka[1].set_background(colours::indicator_correct);
            Prowerka[1].tell_text("ДА");
        } else {
            Prowerka[1].set_background(colours::indicator_wrong);
            Prowerka[1].tell_text("НЕ");
        }
        break;
    }
    default:
        break;
    }
}

// Moves the visible list to the position of its hidden list; after the echo from Slowo_Click it is
// already there.
void Kiv::dum_N_Click(Index16 Index) {
    if (Index == 0)
        Slowo[0].set_selected(dum_N[0].selected());
    else if (Index == 1)
        Slowo[1].set_selected(dum_N[1].selected());
}

} // namespace kiv::run
