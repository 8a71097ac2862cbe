// "Обясни": which right phrase belongs to a left phrase, with the item's
// explanation lines.
#include "content/grade.h"
#include "content/numbers.h"
#include "run/kiv.h"

namespace kiv::run {

using content::read_number;
using content::to_int16;

void Kiv::Show_Explanation(Index16 Item) {
    Prowerka[0].set_text("");
    std::string text = Prowerka[0].written() + "\r\n\"" + m_content.Danni[0].text(Item - 1) +
                       "\" е във връзка с \"" + content::partner_text(m_content, Item) + "\"";
    const double flag = read_number(m_content.Otgowor[0].text(Item));
    // Only items with a list of lines have explanation lines (1 to 30, or one
    // per left phrase); a flag for any other item shows the sentence alone.
    if (flag > 0 && Item >= 1 && Item < static_cast<int>(m_content.Otgowor.size())) {
        for (const auto& line : m_content.Otgowor[static_cast<std::size_t>(Item)].entries())
            text += "\r\n" + line;
    }
    Prowerka[0].set_text(std::move(text));
    Show_Item_Picture(Item);
}

void Kiv::Explain_Recorded() {
    const int r = Slowo[2].selected();
    dum_N[2].set_selected(r);
    Show_Explanation(to_int16(read_number(dum_N[2].text(r))));
}

void Kiv::Explain_Selected() {
    const int s = Slowo[0].selected();
    if (s == -1)
        return;
    Prowerka[0].set_text("");
    const int item = m_content.Danni[0].find_first(Slowo[0].text(s)) + 1;
    // An explanation before evaluation lowers the count; evaluation counts
    // from 0 again, so no grade depends on it.
    --Correct_Count;
    Record_Pair();
    Show_Explanation(content::to_int16(item));
}

} // namespace kiv::run
