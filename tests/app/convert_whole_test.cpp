// kiv --convert of a file that carries its pictures, cut short: a picture
// that cannot be written, a name taken at the last moment, the process killed
// half-way. Each leaves no OUT and no folder of the pictures' name (at most a
// hidden folder a crash could not clear, which blocks nothing), and IN as it
// was.

#include "app/common/picture_folder.h"
#include "app/common/start_plan.h"
#include "content/files/file_access.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using kiv::test_support::file_bytes;

namespace kiv::convert_whole {
namespace {

struct Cut {
    const char* name;
    const char* in; // a sample that carries four pictures
    int written;    // pictures written before the cut
};

void PrintTo(const Cut& c, std::ostream* out) {
    *out << c.name;
}

class ConvertCut : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override {
        fs::create_directories(out_folder_);
        fs::copy_file(fs::path(KIV_EXAMPLES_DIR) / GetParam().in, in_);
        in_bytes_ = file_bytes(in_);
    }
    std::string out_name() const { return "znamena.kiv"; }
    fs::path out() const { return out_folder_ / out_name(); }
    fs::path picture_folder() const {
        return out_folder_ / content::files::path_from_utf8("znamena-картини");
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out_folder_))
            names.insert(content::files::path_to_utf8(entry.path().filename()));
        return names;
    }
    app::StartPlan convert(const app::PictureWriter& write) const {
        return app::convert_test_file(content::files::path_to_utf8(in_),
                                      content::files::path_to_utf8(out()), decoder_, {}, write);
    }
    // Nothing of the output, and IN byte for byte as it was.
    void expect_no_output_and_in_unchanged() const {
        EXPECT_FALSE(fs::exists(fs::symlink_status(out())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(picture_folder())));
        EXPECT_EQ(file_bytes(in_), in_bytes_);
    }

    test_support::TestPictureDecoder decoder_;
    test_support::ScratchFolder scratch_{"kiv-convert-whole"};
    const fs::path out_folder_ = scratch_.path() / "out";
    const fs::path in_ = scratch_.path() / GetParam().in;
    std::string in_bytes_;
};

// The n-th write fails as a full disk would: nothing of the output is left,
// not even the hidden folder.
TEST_P(ConvertCut, AFailingWriteLeavesNothing) {
    int calls = 0;
    const app::PictureWriter failing = [&](const fs::path& target, std::string_view bytes) {
        if (calls++ == GetParam().written)
            return platform::WriteResult{platform::WriteOutcome::Failed, "No space left on device"};
        return app::write_new_picture()(target, bytes);
    };
    const app::StartPlan plan = convert(failing);
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("не може да се запише (No space left on device). Нищо не е записано"),
              std::string::npos)
        << plan.err;
    EXPECT_EQ(calls, GetParam().written + 1);
    expect_no_output_and_in_unchanged();
    EXPECT_EQ(entries(), std::set<std::string>{});
}

// Something takes the folder's name while the pictures are written: it is
// left as it is, and the pictures go.
TEST_P(ConvertCut, ANameTakenMeanwhileIsNotReplaced) {
    int calls = 0;
    const app::PictureWriter planting = [&](const fs::path& target, std::string_view bytes) {
        if (calls++ == GetParam().written)
            fs::create_directory(picture_folder());
        return app::write_new_picture()(target, bytes);
    };
    const app::StartPlan plan = convert(planting);
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("вече има нещо с това име"), std::string::npos) << plan.err;
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_EQ(entries(), std::set<std::string>{"znamena-картини"});
    EXPECT_TRUE(fs::is_empty(picture_folder()));
    EXPECT_EQ(file_bytes(in_), in_bytes_);
}

#ifndef _WIN32
// The process killed after n pictures: no OUT, no folder of the pictures'
// name, only a hidden folder of a temporary name; a convert run again
// writes the whole output beside it.
TEST_P(ConvertCut, AKilledProcessLeavesNoOutputByItsName) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int written = 0;
        const app::PictureWriter killed = [&](const fs::path& target, std::string_view bytes) {
            if (written == GetParam().written)
                std::raise(SIGKILL);
            ++written;
            return app::write_new_picture()(target, bytes);
        };
        (void)convert(killed);
        _exit(0); // never reached: the convert writes four pictures
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    expect_no_output_and_in_unchanged();
    const std::set<std::string> left = entries();
    ASSERT_EQ(left.size(), 1u);
    const std::string hidden = *left.begin();
    EXPECT_EQ(hidden.substr(0, 1), ".") << hidden;
    EXPECT_EQ(hidden.substr(hidden.size() - 8), ".kiv-tmp") << hidden;
    EXPECT_EQ(std::distance(fs::directory_iterator(out_folder_ / hidden), fs::directory_iterator{}),
              GetParam().written);

    const app::StartPlan again = convert(app::write_new_picture());
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_TRUE(fs::is_regular_file(out()));
    EXPECT_EQ(std::distance(fs::directory_iterator(picture_folder()), fs::directory_iterator{}), 4);
}
#endif

INSTANTIATE_TEST_SUITE_P(Cuts, ConvertCut,
                         ::testing::Values(Cut{"moodle_first_picture", "znamena.moodle.xml", 0},
                                           Cut{"moodle_third_picture", "znamena.moodle.xml", 2},
                                           Cut{"qti_second_picture", "znamena.qti.zip", 1},
                                           Cut{"qti_last_picture", "znamena.qti.zip", 3}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::convert_whole
