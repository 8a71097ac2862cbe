#include "run/phrase_order.h"

#include "platform/collation.h"

namespace kiv::run {

toolkit::ListBox::Order phrase_list_order(content::PhraseOrder order,
                                          const content::TextList& phrases) {
    switch (order) {
    case content::PhraseOrder::Alphabet:
        return {};
    case content::PhraseOrder::Numbers:
        return &platform::collate_numbers;
    case content::PhraseOrder::AsWritten:
        return [&phrases](std::string_view a, std::string_view b) {
            // A repeated phrase stands where it is first written; every
            // shown phrase comes from the list, so none is left unplaced.
            const int pa = phrases.find_first(a);
            const int pb = phrases.find_first(b);
            return pa < pb ? -1 : (pa == pb ? 0 : 1);
        };
    }
    return {};
}

} // namespace kiv::run
