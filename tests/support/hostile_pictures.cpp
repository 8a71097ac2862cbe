#include "support/hostile_pictures.h"

namespace kiv::test_support {

std::vector<std::uint8_t> jpeg_with_scans(std::size_t scans) {
    std::vector<std::uint8_t> out{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    out.insert(out.end(), 64, 1); // every quantisation step 1
    // Frame: progressive, 8 bits, 4096 × 4096, one component.
    out.insert(out.end(), {0xFF, 0xC2, 0x00, 0x0B, 8, 0x10, 0x00, 0x10, 0x00, 1, 1, 0x11, 0});
    // One DC code of one bit, for a difference of nothing.
    out.insert(out.end(), {0xFF, 0xC4, 0x00, 0x14, 0x00, 1});
    out.insert(out.end(), 15, 0);
    out.push_back(0);
    for (std::size_t i = 0; i < scans; ++i)
        out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 0, 0x00, 0x00});
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::vector<std::uint8_t> gif_with_frames(std::size_t frames) {
    std::vector<std::uint8_t> out{'G',  'I', 'F', '8', '9', 'a', 1,   0,   1,  0,
                                  0x80, 0,   0,   0,   0,   0,   255, 255, 255};
    for (std::size_t i = 0; i < frames; ++i)
        // A frame's descriptor, then clear, index 0, end as 3-bit codes.
        out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    out.push_back(0x3B);
    return out;
}

} // namespace kiv::test_support
