/*
 * Turns the arguments after --collect into a plan without opening any window. It reads the folder,
 * the --test file and the optional --out and --outbox. It loads the test file without its
 * pictures, collects and re-grades the records, and writes the class files. Standard output gets
 * the summary line; standard error gets the skipped files, the disagreements and the writing
 * problems. Any bad argument, or a test file that does not load, ends the plan early with exit
 * code 1.
 */
#include "app/common/collect_plan.h"

#include "app/common/usage.h"
#include "content/files/check_report.h"
#include "content/files/control_escapes.h"
#include "content/files/file_access.h"
#include "content/files/load_test_file.h"
#include "results/class_tables.h"
#include "results/collect.h"
#include "results/deliver.h"

#include <filesystem>

namespace kiv::app {

namespace {

// The reason comes first, prefixed with "Kiv: ", then the whole usage text, so a wrong call always
// shows how to call.
StartPlan refused(std::string what) {
    StartPlan plan;
    plan.err = "Kiv: " + std::move(what) + "\n" + usage_text();
    plan.exit_code = 1;
    return plan;
}

} // namespace

StartPlan plan_collect(const std::vector<std::string>& args,
                       const content::files::QuestionSelector& selector) {
    namespace fs = std::filesystem;
    using content::files::path_from_utf8;
    std::string folder;
    std::string test;
    std::string out;
    bool outbox = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value is the next argument and must not be empty. "--test" as the last argument, or
        // followed by "", is refused.
        const bool has_value = i + 1 < args.size() && !args[i + 1].empty();
        if (a == "--test" || a == "--out") {
            std::string& into = a == "--test" ? test : out;
            // A second --test or --out is refused rather than overriding the first, since `into`
            // already holds a value.
            if (!has_value || !into.empty())
                return refused("след " + a + " се очаква точно един път.");
            into = args[++i];
        } else if (a == "--outbox") {
            outbox = true;
        } else if (folder.empty() && !a.empty() && a[0] != '-') {
            folder = a;
        } else {
            return refused("--collect не знае какво е „" + content::files::escape_controls(a) +
                           "“.");
        }
    }
    if (folder.empty() || test.empty())
        return refused("--collect иска папка с резултати и --test с файла на теста.");

    // Re-grading needs the pairs, never a picture: none is read or decoded.
    const base::PicturesNotWanted no_pictures;
    const content::files::LoadResult loaded =
        content::files::load_test_file(test, no_pictures, selector);
    if (!loaded.content) {
        StartPlan plan;
        plan.err = content::files::check_report(test, loaded).text;
        plan.exit_code = 1;
        return plan;
    }
    std::vector<fs::path> folders{path_from_utf8(folder)};
    // --outbox adds the local outbox only when default_outbox() names a place; otherwise only
    // FOLDER is read.
    if (outbox && !results::default_outbox().empty())
        folders.push_back(results::default_outbox());
    // The pass mark is the test file's; the records' own is never taken.
    std::optional<int> pass_percent;
    if (loaded.authored && loaded.authored->results)
        pass_percent = loaded.authored->results->pass_percent;
    const results::Collection c = results::collect(*loaded.content, folders, pass_percent);
    // Only the file name part of the test path goes into the class files, e.g. "tests/ch1.kiv"
    // gives "ch1.kiv".
    const std::string test_name = content::files::path_to_utf8(path_from_utf8(test).filename());
    const std::vector<std::string> problems = results::write_class_files(
        c, *loaded.content, test_name, out.empty() ? fs::path(".") : path_from_utf8(out));

    // File names and reasons quote what learners could write: a terminal
    // shown them raw would obey their control characters.
    using content::files::escape_controls;
    StartPlan plan;
    plan.out = results::summary_line(c) + "\n";
    for (const results::SkippedFile& s : c.skipped)
        plan.err += escape_controls(s.file) + ": " + escape_controls(s.reason) + "\n";
    for (const results::CollectedAttempt& a : c.attempts)
        for (const std::string& d : a.disagreements)
            plan.err += escape_controls(a.file) + ": несъответствие: " + escape_controls(d) + ".\n";
    for (const std::string& p : problems)
        plan.err += "Kiv: " + escape_controls(p) + "\n";
    // Exit 0 needs all three lists clean. A single skipped file, disagreeing attempt or failed
    // class file makes it 1, even though the summary and class files are still written.
    plan.exit_code = c.skipped.empty() && c.disagreeing == 0 && problems.empty() ? 0 : 1;
    return plan;
}

} // namespace kiv::app
