#pragma once

namespace kiv::content {

// How a phrase list of the main window orders its phrases. The alphabet is
// what every test gets unless its file asks otherwise; numbers read a run of
// digits as the number it writes (1, 2, 10 rather than 1, 10, 2); as written
// keeps the order of the file, and a withdrawn phrase goes back to its place
// in it.
enum class PhraseOrder { Alphabet, Numbers, AsWritten };

} // namespace kiv::content
