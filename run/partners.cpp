/*
 * Maps a 1-based left item to the right phrase text it belongs to; an out-of-range item gets a
 * shared empty string, which is_right_line treats as no match.
 */
#include "run/partners.h"

namespace kiv::run {
namespace {
const std::string no_partner;
}

const std::string& partner_of(const content::TestContent& content, int left_item) {
    if (left_item < 1 || left_item > content.correct_combinations())
        return no_partner;
    return content.Danni[1].text(left_item - 1);
}

bool is_right_line(const content::TestContent& content, int left_item, int right_item) {
    if (right_item < 1 || right_item > content.Danni[1].count())
        return false;
    const std::string& partner = partner_of(content, left_item);
    return !partner.empty() && content.Danni[1].text(right_item - 1) == partner;
}

} // namespace kiv::run
