#pragma once

// What a start of Kiv does with its command line, the same for every front
// end: run the built-in test, run a test file, check a test file, or say what
// is wrong. Each front end only decodes pictures, writes the texts where its
// platform shows them and runs its windows.

#include "app/common/picture_folder.h"
#include "app/common/plan.h"
#include "app/common/usage.h"
#include "base/picture_decoder.h"
#include "content/content.h"
#include "content/files/load_test_file.h"
#include "content/files/read_result.h"
#include "results/attempt.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv::app {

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
