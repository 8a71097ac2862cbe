#pragma once

#include "content/phrase_order.h"
#include "content/text_list.h"
#include "toolkit/list_box.h"

namespace kiv::run {

// The order a phrase list of the main window keeps for the test's choice:
// none for the alphabet (the list's own), the collation that reads digits
// as numbers, or the place of each phrase in its content list. The content
// list must outlive the order.
toolkit::ListBox::Order phrase_list_order(content::PhraseOrder order,
                                          const content::TextList& phrases);

} // namespace kiv::run
