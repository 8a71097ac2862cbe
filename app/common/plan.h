#pragma once

// What a command line asks of the program, as every command plans it (the
// start, --check, --convert, --collect): the texts to print, whether to open
// the main window and on what, and the exit status. The front end carries it
// out.

#include "content/content.h"
#include "results/attempt.h"

#include <optional>
#include <string>

namespace kiv::app {

struct StartPlan {
    // Open the main window; on content when it is set, else on the built-in
    // test.
    bool run = false;
    std::optional<content::TestContent> content;
    // Set when the learner's results are kept: the learner is asked the name
    // first, and each attempt is recorded as belonging to `identity`.
    std::optional<results::Settings> results;
    results::TestIdentity identity;
    // For standard output and for standard error, each line ending in '\n'.
    std::string out;
    std::string err;
    // The error text is shown in a message box as well: a program started
    // from a file manager has no console to read it in.
    bool error_box = false;
    // The error is about the command line itself: whoever typed it reads the
    // answer where they typed it, and a box there would wait for a click
    // that a script never gives.
    bool usage_error = false;
    int exit_code = 0;
};

} // namespace kiv::app
