// Each importer sample of examples/ opened the way both programs open it
// gives the same test as its Kiv twin: the same lists, pairs and
// explanations, and the same grade for the same answers.
#include "content/files/load_test_file.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/line_ends.h"
#include "support/test_picture_decoder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using kiv::content::TestContent;
using kiv::run::Kiv;
using kiv::testing::Learner;

namespace {

using kiv::test_support::plain_lines;

struct Twin {
    const char* imported;
    const char* native;
    // A spreadsheet has no place for a title and an instruction: it gets the
    // file's name and the usual instruction.
    bool has_title = true;
};

void PrintTo(const Twin& twin, std::ostream* out) {
    *out << twin.imported;
}

std::string example(const char* name) {
    return std::string(KIV_SOURCE_DIR) + "/examples/" + name;
}

TestContent load(const char* name) {
    const kiv::test_support::TestPictureDecoder decoder;
    kiv::content::files::LoadResult loaded =
        kiv::content::files::load_test_file(example(name), decoder);
    std::string errors;
    for (const auto& e : loaded.errors)
        errors += e.message + "\n";
    EXPECT_TRUE(loaded.content) << name << ": " << errors;
    // The samples are what a teacher should write: nothing to warn about.
    for (const auto& w : loaded.warnings)
        ADD_FAILURE() << name << ": " << w.where.line << ":" << w.where.column << ": " << w.message;
    return loaded.content ? std::move(*loaded.content) : TestContent{};
}

using Answers = std::vector<std::pair<std::string, std::string>>;

// Records each answer by the texts of its phrases, taking of several right
// phrases that read alike the first one still offered; then "Оцени".
std::string grade(const TestContent& content, const Answers& answers) {
    Kiv kiv(content);
    Learner learner(kiv);
    std::set<int> used;
    for (const auto& [left, right] : answers) {
        const int left_id = content.Danni[0].find_first(left) + 1;
        int right_id = 0;
        for (int k = 0; k < content.Danni[1].count() && right_id == 0; ++k)
            if (content.Danni[1].text(k) == right && !used.count(k + 1))
                right_id = k + 1;
        EXPECT_GT(left_id, 0) << left;
        EXPECT_GT(right_id, 0) << right;
        if (left_id <= 0 || right_id <= 0)
            continue;
        used.insert(right_id);
        learner.record(left_id, right_id);
    }
    kiv.Uprawl_Click(2);
    return kiv.Ndapis.caption();
}

class ImportedSamples : public ::testing::TestWithParam<Twin> {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

TEST_P(ImportedSamples, GiveTheContentAndGradeOfTheirKivTwin) {
    const TestContent imported = load(GetParam().imported);
    const TestContent native = load(GetParam().native);
    ASSERT_GT(native.correct_combinations(), 2);
    for (int list = 0; list < 3; ++list)
        EXPECT_EQ(imported.Danni[list].entries(), native.Danni[list].entries()) << "Danni " << list;
    std::vector<std::string> settings = imported.Danni[3].entries();
    std::vector<std::string> native_settings = native.Danni[3].entries();
    ASSERT_FALSE(settings.empty());
    ASSERT_FALSE(native_settings.empty());
    if (GetParam().has_title) {
        // The importers end the instruction's lines in CR LF, a teacher's
        // file in LF: the learner sees the same lines.
        EXPECT_EQ(plain_lines(imported.Ukazanie), native.Ukazanie);
    } else {
        EXPECT_FALSE(imported.Ukazanie.empty());
        settings.erase(settings.begin());
        native_settings.erase(native_settings.begin());
    }
    EXPECT_EQ(settings, native_settings);
    EXPECT_EQ(imported.correct_combinations(), native.correct_combinations());
    ASSERT_EQ(imported.Otgowor.size(), native.Otgowor.size());
    for (std::size_t k = 0; k < native.Otgowor.size(); ++k)
        EXPECT_EQ(imported.Otgowor[k].entries(), native.Otgowor[k].entries()) << "Otgowor " << k;
    EXPECT_EQ(imported.Spis_graf.entries(), native.Spis_graf.entries());
    // The pictures a file carries inside it are the files beside its twin.
    ASSERT_EQ(imported.Graphika.size(), native.Graphika.size());
    for (std::size_t k = 0; k < native.Graphika.size(); ++k) {
        const auto& mine = imported.Graphika[k].picture;
        const auto& theirs = native.Graphika[k].picture;
        ASSERT_EQ(mine == nullptr, theirs == nullptr) << "Graphika " << k;
        if (theirs) {
            EXPECT_EQ(std::pair(mine->width, mine->height),
                      std::pair(theirs->width, theirs->height))
                << "Graphika " << k;
        }
    }

    // Every left phrase answered, the first two with each other's partners
    // and the rest rightly, so that the grade is neither 0 nor 100 and a pair
    // read wrongly on either side changes it.
    const int pairs = native.correct_combinations();
    Answers answers;
    for (int k = 0; k < pairs; ++k)
        answers.emplace_back(native.Danni[0].text(k), native.Danni[1].text(k < 2 ? 1 - k : k));
    const std::string native_grade = grade(native, answers);
    EXPECT_NE(native_grade, "Верни: 100%");
    EXPECT_NE(native_grade, "Верни: 0%");
    EXPECT_EQ(grade(imported, answers), native_grade);
}

INSTANTIATE_TEST_SUITE_P(Examples, ImportedSamples,
                         ::testing::Values(Twin{"capitals.csv", "capitals.kiv", false},
                                           Twin{"chasti-na-rechta.gift", "chasti-na-rechta.kiv"},
                                           Twin{"chasti-na-rechta.moodle.xml",
                                                "chasti-na-rechta.kiv"},
                                           Twin{"chasti-na-rechta.qti.xml", "chasti-na-rechta.kiv"},
                                           Twin{"znamena.moodle.xml", "znamena.kiv"},
                                           Twin{"znamena.qti.zip", "znamena.kiv"}),
                         [](const auto& row) {
                             std::string name = row.param.imported;
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
