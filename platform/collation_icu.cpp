#include "platform/collation.h"

#include <cstring>
#include <memory>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace kiv::platform {
namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

std::string g_locale; // empty: the user's default

// One collator for each way of reading digits, opened for the locale asked
// for when it changes.
UCollator* collator(bool digits_as_numbers) {
    static CollatorPtr instances[2];
    static std::string opened_for[2] = {"\x01", "\x01"}; // never a real locale name
    const int which = digits_as_numbers ? 1 : 0;
    CollatorPtr& instance = instances[which];
    if (!instance || opened_for[which] != g_locale) {
        UErrorCode status = U_ZERO_ERROR;
        const char* name = g_locale.empty() ? uloc_getDefault() : g_locale.c_str();
        UCollator* c = ucol_open(name, &status);
        if (U_FAILURE(status) || c == nullptr) {
            status = U_ZERO_ERROR;
            c = ucol_open("", &status); // root order
        }
        // Secondary strength: letters and accents count, case does not.
        ucol_setStrength(c, UCOL_SECONDARY);
        if (digits_as_numbers)
            ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        instance.reset(c);
        opened_for[which] = g_locale;
    }
    return instance.get();
}

int compare(bool digits_as_numbers, std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(collator(digits_as_numbers), a.data(), static_cast<int32_t>(a.size()),
                         b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status))
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

} // namespace

int collate(std::string_view a, std::string_view b) {
    return compare(false, a, b);
}

int collate_numbers(std::string_view a, std::string_view b) {
    return compare(true, a, b);
}

void set_collation_locale(const std::string& locale) {
    g_locale = locale;
}

} // namespace kiv::platform
