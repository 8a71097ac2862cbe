/*
 * Tests reading a QTI content package: each test builds a zip in memory from an imsmanifest.xml
 * that lists item resources, plus the item files and any pictures, then reads it through
 * read_authored_test or read_qti_package. The successful path checks the item's title and pairs,
 * that a picture named in a choice is resolved against the item's folder and its bytes carried out
 * of the zip, and that make_test_content then decodes it. A selector picks one of several matching
 * items by title or by number. The table of broken packages expects each refusal to name the zip
 * or the entry inside it, a line and column, and part of the sentence.
 */
#include "content/files/import.h"
#include "content/files/load_test_file.h"
#include "content/files/qti/qti_package.h"
#include "import_test_support.h"
#include "support/test_picture_decoder.h"
#include "zip_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

using testing::BadInput;
using testing::describe;
using testing::expect_error;
using testing::lefts;
using testing::zip;
using testing::ZipItem;

std::string manifest(const std::vector<std::string>& hrefs,
                     const std::string& type = "imsqti_item_xmlv2p1") {
    std::string resources;
    for (const auto& href : hrefs)
        resources += "<resource identifier=\"r\" type=\"" + type + "\" href=\"" + href + "\"/>\n";
    return "<?xml version=\"1.0\"?>\n<manifest "
           "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\">\n<resources>\n" +
           resources + "</resources>\n</manifest>\n";
}

// An item whose first left choice (line 6) shows `picture`.
std::string item(const std::string& title, const std::string& picture = "") {
    // The lines run: 1 declaration, 2 assessmentItem, 3 responseDeclaration, 4 itemBody, 5 first
    // simpleMatchSet, 6 choice A. The img starts at column 41 because `<simpleAssociableChoice
    // identifier="A">a` is 40 characters; the picture refusals below expect 6, 41.
    return "<?xml version=\"1.0\"?>\n<assessmentItem "
           "xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p2\" identifier=\"i\" title=\"" +
           title +
           "\">\n<responseDeclaration identifier=\"R\" cardinality=\"multiple\" "
           "baseType=\"directedPair\"><correctResponse><value>A X</value><value>B "
           "Y</value></correctResponse></responseDeclaration>\n<itemBody><matchInteraction "
           "responseIdentifier=\"R\">\n<simpleMatchSet>\n"
           "<simpleAssociableChoice identifier=\"A\">a" +
           (picture.empty() ? "" : "<img src=\"" + picture + "\"/>") +
           "</simpleAssociableChoice>\n"
           "<simpleAssociableChoice identifier=\"B\">b</simpleAssociableChoice>\n"
           "</simpleMatchSet>\n<simpleMatchSet>\n"
           "<simpleAssociableChoice identifier=\"X\">x</simpleAssociableChoice>\n"
           "<simpleAssociableChoice identifier=\"Y\">y</simpleAssociableChoice>\n"
           "</simpleMatchSet>\n</matchInteraction></itemBody>\n</assessmentItem>\n";
}

// Lets a picture's raw bytes be stored as a zip entry, which the zip helper takes as a string.
std::string as_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(QtiPackage, TheItemWithItsPicturesFromThePackage) {
    // Its width, 4, is checked again after decoding.
    const auto flag = test_support::tpic(4, 3);
    // The item lives in items/, so "../images/flag%201.png" resolves to "images/flag 1.png", with
    // %20 read as a space, which is the entry stored here.
    const std::string bytes = zip({{"imsmanifest.xml", manifest({"items/q.xml"})},
                                   {"items/q.xml", item("Flags", "../images/flag%201.png")},
                                   {"images/flag 1.png", as_text(flag), false}});
    // Told by its content, whatever its name; read by the one entry point.
    const auto result = read_authored_test("pack.bin", bytes, {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->title, "Flags");
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"a", "b"}));
    const AuthoredPair& pair = result.test->pairs.front();
    // The picture is named by its path inside the package, not as the item wrote it.
    EXPECT_EQ(pair.picture, "images/flag 1.png");
    ASSERT_NE(pair.carried_picture, nullptr);
    // The carried bytes are exactly the ones stored in the zip.
    EXPECT_EQ(*pair.carried_picture, flag);
    const test_support::TestPictureDecoder decoder;
    // A default MemoryFiles is passed alongside, so the picture has to come from the bytes carried
    // in the pair.
    const LoadResult loaded = make_test_content(*result.test, "pack.bin", MemoryFiles(), decoder);
    ASSERT_TRUE(loaded.content) << loaded.errors.front().message;
    // Choice a had a picture and b had none, so only the first of these two entries holds a
    // decoded picture.
    EXPECT_EQ(loaded.content->Graphika[1].picture->width, 4);
    EXPECT_EQ(loaded.content->Graphika[2].picture, nullptr);
}

TEST(QtiPackage, TheSelectorChoosesAmongTheMatchingItems) {
    // A QTI 2.1 item with no matchInteraction: it is listed in the manifest but is not a matching
    // item, so the selector does not count it.
    const std::string other = "<?xml version=\"1.0\"?>\n<assessmentItem "
                              "xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" title=\"Other\">"
                              "<itemBody><choiceInteraction/></itemBody></assessmentItem>";
    const std::string bytes = zip({{"imsmanifest.xml", manifest({"a.xml", "b.xml", "c.xml"})},
                                   {"a.xml", item("First")},
                                   {"b.xml", other},
                                   {"c.xml", item("Second")}});
    // An empty selector takes the first matching item; "2" takes c.xml, which is third in the
    // manifest but second among the matching items.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "First"}, {"Second", "Second"}, {"2", "Second"}};
    for (const auto& [selector, title] : cases) {
        const auto result = read_qti_package("p.zip", bytes, {selector});
        ASSERT_TRUE(result.ok()) << selector << describe(result);
        EXPECT_EQ(result.test->title, title);
    }
    // Naming the item that is not a matching one fails, and the message lists the matching items
    // numbered and titled.
    const auto wrong = read_qti_package("p.zip", bytes, {"Other"});
    ASSERT_FALSE(wrong.ok());
    EXPECT_NE(wrong.errors[0].message.find("1. „First“, 2. „Second“"), std::string::npos)
        << describe(wrong);
}

// file is the place reported: the zip's own name for package-level errors, which carry line and
// column 0, or zip name plus entry path for errors inside one entry's text.
struct BadPackage {
    const char* name;
    std::string bytes;
    const char* file;
    int line;
    int column;
    const char* message_part;
};

void PrintTo(const BadPackage& c, std::ostream* out) {
    *out << c.name;
}

class QtiPackageRefused : public ::testing::TestWithParam<BadPackage> {};

TEST_P(QtiPackageRefused, WithThePlaceAndASentence) {
    const BadPackage& c = GetParam();
    expect_error(read_qti_package("p.zip", c.bytes, {}),
                 BadInput{c.name, c.bytes, c.line, c.column, c.message_part}, c.file);
}

std::string with_picture(const std::string& address, std::vector<ZipItem> more = {}) {
    std::vector<ZipItem> items{{"imsmanifest.xml", manifest({"items/q.xml"})},
                               {"items/q.xml", item("Q", address)}};
    items.insert(items.end(), more.begin(), more.end());
    return zip(items);
}

// The picture rows differ only in the entries they add: a 3 MiB run of one byte, a 9 MiB one over
// the 8 MiB limit, and a short entry whose stored checksum does not match.
INSTANTIATE_TEST_SUITE_P(
    Packages, QtiPackageRefused,
    ::testing::Values(
        BadPackage{"no_manifest", zip({{"q.xml", item("Q")}}), "p.zip", 0, 0,
                   "няма imsmanifest.xml"},
        BadPackage{"an_excel_workbook",
                   zip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}}),
                   "p.zip", 0, 0, "работна книга на Excel"},
        BadPackage{"zip_slip", zip({{"imsmanifest.xml", manifest({})}, {"../q.xml", "x"}}), "p.zip",
                   0, 0, "излезе извън пакета"},
        BadPackage{"manifest_not_xml",
                   zip({{"imsmanifest.xml", "<manifest>\n<resources>\n</manifest>"}}),
                   "p.zip/imsmanifest.xml", 3, 1, "отвореният елемент е <resources> от ред 2"},
        BadPackage{"item_missing", zip({{"imsmanifest.xml", manifest({"items/q.xml"})}}),
                   "p.zip/imsmanifest.xml", 4, 1, "„items/q.xml“, а в пакета няма такъв"},
        BadPackage{"item_outside",
                   zip({{"imsmanifest.xml", manifest({"../q.xml"})}, {"q.xml", item("Q")}}),
                   "p.zip/imsmanifest.xml", 4, 1, "няма такъв"},
        BadPackage{"no_item_resource",
                   zip({{"imsmanifest.xml", manifest({"t.xml"}, "imsqti_test_xmlv2p1")}}),
                   "p.zip/imsmanifest.xml", 2, 1, "не назовава нито един въпрос"},
        BadPackage{"no_matching_item",
                   zip({{"imsmanifest.xml", manifest({"q.xml"})},
                        {"q.xml", "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/"
                                  "imsqti_v2p1\"><itemBody/></assessmentItem>"}}),
                   "p.zip/imsmanifest.xml", 2, 1, "1 въпрос, но нито един за свързване"},
        BadPackage{"item_not_xml",
                   zip({{"imsmanifest.xml", manifest({"items/q.xml"})},
                        {"items/q.xml", "<assessmentItem>\n<"}}),
                   "p.zip/items/q.xml", 2, 1, "Знакът „<“ в текста започва таг"},
        BadPackage{"picture_missing", with_picture("../images/x.png"), "p.zip/items/q.xml", 6, 41,
                   "В пакета няма файл „images/x.png“"},
        BadPackage{"picture_outside_the_package", with_picture("../../x.png"), "p.zip/items/q.xml",
                   6, 41, "излиза извън пакета"},
        BadPackage{"picture_a_zip_bomb",
                   with_picture("x.png", {{"items/x.png", std::string(3 * 1024 * 1024, 'x')}}),
                   "p.zip/items/q.xml", 6, 41, "ZIP бомбите"},
        BadPackage{
            "picture_larger_than_a_picture",
            with_picture("x.png", {{"items/x.png", std::string(9 * 1024 * 1024, 'x'), false}}),
            "p.zip/items/q.xml", 6, 41, "е по-голям от 8 MiB"},
        BadPackage{"picture_damaged_crc",
                   with_picture("x.png", {{"items/x.png", "PNG", false, 0, -1, 1}}),
                   "p.zip/items/q.xml", 6, 41, "контролната му сума"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
