#pragma once

// What a start of Kiv does with its command line, the same for every front
// end: run the built-in test, run a test file, check a test file, or say what
// is wrong. Each front end only decodes pictures, writes the texts where its
// platform shows them and runs its windows.

#include "app/common/picture_folder.h"
#include "base/picture_decoder.h"
#include "content/files/load_test_file.h"
#include "content/files/read_result.h"
#include "content/test_content.h"
#include "results/attempt.h"

#include <optional>
#include <string>
#include <vector>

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

// How kiv is called; the first line of what "kiv --help" prints.
std::string usage_text();

// "Kiv x.y.z": the version CMake's project() gives, one for the programs,
// kiv.exe's version resource and the packages.
std::string version_text();

// The command line without the program's name, each argument UTF-8:
//   (nothing)        the built-in test
//   FILE             the test in FILE
//   --check FILE     a one-line summary on standard output, or every error on
//                    standard error; exit status 0 or 1
//   --convert IN OUT Kiv's own test file OUT from a test file of any kind;
//                    OUT is written whole or not at all, never over IN; the
//                    pictures IN carries inside it (Moodle XML, a QTI
//                    package) as files of a new folder beside OUT, named
//                    after it, which OUT names (app/common/picture_folder.h)
//   --collect FOLDER --test FILE [--out DIR] [--outbox]
//                    the records of FOLDER re-graded against FILE, and the
//                    class's CSVs and report written (app/common/collect_plan.h)
//   --question Q     with any of the above that names a file: the question
//                    of a GIFT or Moodle XML file, by name or number
//   --results DIR    with the built-in test or FILE: keep each learner's
//                    result in DIR, which must exist; over a Kiv file's
//                    [results] folder
//   --help           how kiv is called
//   --version        the version
// Anything else is refused with the usage, status 1, as is a file that
// cannot be opened.
StartPlan plan_start(const std::vector<std::string>& args, const base::PictureDecoder& decoder);

// --convert IN OUT as plan_start does it, each picture IN carries written by
// `write`: the seam where a test fails a write or stops the process half-way.
StartPlan convert_test_file(const std::string& in, const std::string& out,
                            const base::PictureDecoder& decoder,
                            const content::files::QuestionSelector& selector,
                            const PictureWriter& write);

} // namespace kiv::app
