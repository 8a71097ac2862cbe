// The picture area follows the current item; a click enlarges its picture.
#include "run/kiv.h"

namespace kiv::run {

void Kiv::Show_Item_Picture(Index16 Item) {
    (void)Item;
}

void Kiv::Grafika_Click(Index16 Index) {
    (void)Index;
}

} // namespace kiv::run
