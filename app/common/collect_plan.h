#pragma once
// kiv --collect: what the teacher runs over a folder of records.

#include "app/common/plan.h"
#include "content/files/read_result.h"

#include <string>
#include <vector>

namespace kiv::app {

// The arguments after --collect: FOLDER --test FILE [--out DIR] [--outbox].
// Reads every record of FOLDER (and of the local outbox with --outbox),
// re-grades each against FILE and writes attempts.csv, lines.csv and
// report.html into DIR (the current folder without --out). Standard output
// gets one summary line, standard error every skipped or disagreeing file
// with its reason; exit status 1 when there was any.
StartPlan plan_collect(const std::vector<std::string>& args,
                       const content::files::QuestionSelector& selector);

} // namespace kiv::app
