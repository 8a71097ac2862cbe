#include "support/random_content.h"

#include "support/kiv_fixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kiv::testing {
namespace {

// Flags as a content may hold them: mostly none, some set, some that are not
// numbers at all.
const char* const flag_texts[] = {"0", "0", "0", "1", "2", "-1", "x", " 3", ""};

std::vector<std::string> random_flags(Rng& rng, const char* header, int most) {
    std::vector<std::string> flags{header};
    for (int k = uniform(rng, 0, most); k > 0; --k)
        flags.emplace_back(flag_texts[uniform(rng, 0, 8)]);
    return flags;
}

} // namespace

int uniform(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

content::TestContent random_content(Rng& rng, int left, int right) {
    content::TestContent c = generated_content(left, right);
    c.Otgowor[0] = content::TextList(random_flags(rng, "Ima li obqsneniq", 60));
    c.Spis_graf = content::TextList(random_flags(rng, "Utochnenie dali ima grafika - 30 br", 40));
    for (std::size_t k = 1; k < c.Graphika.size(); ++k) {
        if (uniform(rng, 0, 3) != 0)
            continue;
        auto image = std::make_shared<base::Image>();
        image->width = uniform(rng, 1, 40);
        image->height = uniform(rng, 1, 40);
        image->pixels.assign(static_cast<std::size_t>(image->width * image->height),
                             0xFF000000u | static_cast<std::uint32_t>(k));
        c.Graphika[k].picture = image;
        c.Graphika[k].width = uniform(rng, 100, 4000);
        c.Graphika[k].height = uniform(rng, 100, 4000);
    }
    return c;
}

content::TestContent random_shaped_content(Rng& rng, int largest) {
    const int shape = uniform(rng, 0, 19);
    if (shape < 13) {
        // One right phrase and four are where the rule's boundaries lie: all
        // of them used, and three lines for the one left.
        static const int right_sides[] = {1, 1, 2, 3, 4, 4, 5, 6};
        return random_content(rng, uniform(rng, 1, 6), right_sides[uniform(rng, 0, 7)]);
    }
    if (shape < 17) {
        // Eight combinations, with few enough right phrases that "Оцени" can
        // be reached: at least three quarters of them must be used.
        return uniform(rng, 0, 2) == 0 ? random_content(rng, 8, 9)
                                       : random_content(rng, uniform(rng, 8, 11), 8);
    }
    return random_content(rng, uniform(rng, 1, largest), uniform(rng, 1, largest));
}

} // namespace kiv::testing
