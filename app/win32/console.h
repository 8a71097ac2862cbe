#pragma once

#include <string>

namespace kiv::app {

// Where a GUI program's text goes: standard output or error when the parent
// redirected them (a pipe or a file gets UTF-8), else the console of the
// program that started kiv.exe, attached on first use (a console gets
// UTF-16, so Cyrillic shows whatever its code page). False when there is
// neither: kiv.exe was started from a file manager.
bool write_out(const std::string& utf8, bool error_stream);

} // namespace kiv::app
