/*
 * Decides whether a start keeps results and where. results_folder_problem checks the --results
 * folder before anything runs, and results_settings merges the file's [results] table with that
 * option into one Settings. The two identity functions name the test each record belongs to. A
 * folder from the option is made absolute against the current directory; a folder written in the
 * file is taken against the test file's own folder.
 */
#include "app/common/results_plan.h"

#include "content/content.h"
#include "content/files/control_escapes.h"
#include "content/files/file_access.h"
#include "content/files/limits.h"
#include "platform/file_facts.h"
#include "platform/read_regular.h"
#include "platform/sha256.h"

#include <filesystem>
#include <system_error>

namespace kiv::app {

namespace fs = std::filesystem;
using content::files::path_from_utf8;
using content::files::path_to_utf8;

namespace {

// \\server\share on Windows; written in a test file, it names a share on
// Linux as well, where it cannot be made relative to anything.
bool is_unc(const std::string& folder) {
    // The length test keeps a bare two-character prefix from counting: "//srv" is UNC, "//" alone
    // and "/srv" are not.
    return folder.size() > 2 && (folder.starts_with("\\\\") || folder.starts_with("//"));
}

} // namespace

std::string results_folder_problem(const std::string& folder) {
    const platform::FileKind kind = platform::file_facts(path_from_utf8(folder)).kind;
    // A folder is the only good case; anything else that exists, such as a plain file, gets the
    // not-a-folder sentence.
    if (kind == platform::FileKind::Folder)
        return {};
    if (kind != platform::FileKind::Missing)
        return "„" + folder +
               "“ не е папка. След --results дайте папка, в която да се записват резултатите.";
    return "папката за резултати „" + folder +
           "“ не съществува. Kiv не създава папки: създайте я или поправете пътя.";
}

std::optional<results::Settings>
results_settings(const std::optional<content::files::AuthoredResults>& from_file,
                 const std::string& test_path, const std::optional<std::string>& option_folder) {
    if (!from_file && !option_folder)
        return std::nullopt;
    results::Settings settings;
    if (from_file) {
        settings.pass_percent = from_file->pass_percent;
        settings.ask_class = from_file->ask_class;
    }
    if (option_folder) {
        std::error_code ec;
        const fs::path folder = path_from_utf8(*option_folder);
        const fs::path absolute = fs::absolute(folder, ec);
        // If absolute() fails, the folder is kept as given rather than refusing the start.
        settings.folder = ec ? folder : absolute;
        return settings;
    }
    // Reached only with from_file set: both absent returned early, and an option folder returned
    // just above.
    const std::string& written = from_file->folder;
    const fs::path folder = path_from_utf8(written);
    if (is_unc(written) || folder.is_absolute()) {
        settings.folder = folder;
        return settings;
    }
    std::error_code ec;
    // A relative folder is joined to the test file's folder and normalized: a test at /t/a.kiv
    // with folder "../res" gives /res.
    const fs::path test_folder = fs::absolute(path_from_utf8(test_path), ec).parent_path();
    settings.folder = (test_folder / folder).lexically_normal();
    return settings;
}

results::TestIdentity test_file_identity(const std::string& test_path,
                                         const content::files::LoadResult& loaded) {
    const fs::path path = path_from_utf8(test_path);
    // A control character in the name would make every record of the test
    // one that collect refuses.
    return {content::files::escape_controls(path_to_utf8(path.filename())), loaded.sha256,
            loaded.question};
}

results::TestIdentity built_in_identity() {
    return {"built_in_test.toml", platform::sha256_hex(content::built_in_test_file())};
}

} // namespace kiv::app
