#pragma once

// What kiv says of how it is called, and its version: the texts of --help,
// --version and of every refused command line, in one place for every
// command.

#include <string>

namespace kiv::app {

// How kiv is called; the first line of what "kiv --help" prints.
std::string usage_text();

// The usage lines of --collect.
std::string collect_usage_text();

// "Kiv x.y.z": the version CMake's project() gives, one for the programs,
// kiv.exe's version resource and the packages.
std::string version_text();

} // namespace kiv::app
