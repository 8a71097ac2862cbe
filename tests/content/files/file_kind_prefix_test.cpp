#include "content/files/file_kind.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A file's kind is told by what it holds, not by how its editor began it:
// blank lines, spaces and tabs, Windows line ends and a byte order mark
// (UTF-8, or UTF-16 of either order) before the first word change nothing.
namespace kiv::content::files::kind_prefix {
namespace {

struct Sample {
    const char* name;
    std::string text; // ASCII, so that it reads the same in UTF-16
    FileKind kind;
    // An XML declaration must open its file: nothing but a byte order mark
    // may stand before it.
    bool declaration = false;
};

struct Prefix {
    const char* name;
    std::string bytes;
    bool blanks = false; // more than a byte order mark
    enum class Encoding { Utf8, Utf16Le, Utf16Be } encoding = Encoding::Utf8;
};

std::string utf16(std::string_view ascii, Prefix::Encoding encoding) {
    std::string out;
    for (const char c : ascii) {
        if (encoding == Prefix::Encoding::Utf16Be)
            out.push_back('\0');
        out.push_back(c);
        if (encoding == Prefix::Encoding::Utf16Le)
            out.push_back('\0');
    }
    return out;
}

const std::vector<Sample>& samples() {
    static const std::vector<Sample> list{
        {"toml_key", "title = \"Reki\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n",
         FileKind::KivToml},
        {"toml_comment_then_table", "# Kiv\n[[pair]]\nleft = \"a\"\nright = \"b\"\n",
         FileKind::KivToml},
        {"csv_comma", "left,right\r\na,b\r\n", FileKind::Csv},
        {"csv_semicolon", "left;right\na;b\n", FileKind::Csv},
        {"csv_tab", "left\tright\na\tb\n", FileKind::Csv},
        {"gift_comment", "// rivers\n::Q:: Match {=a -> b =c -> d}\n", FileKind::Gift},
        {"gift_title", "::Q:: Match {=a -> b =c -> d}\n", FileKind::Gift},
        {"gift_block_only", "Match these {\n=a -> b\n=c -> d\n}\n", FileKind::Gift},
        {"moodle", "<quiz>\n</quiz>\n", FileKind::MoodleXml},
        {"moodle_declared", "<?xml version=\"1.0\"?>\n<quiz>\n</quiz>\n", FileKind::MoodleXml,
         true},
        {"qti", "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p2\"/>\n",
         FileKind::Qti},
    };
    return list;
}

const std::vector<Prefix>& prefixes() {
    using E = Prefix::Encoding;
    static const std::vector<Prefix> list{
        {"none", ""},
        {"blank_lines", "\n\n\n", true},
        {"crlf_blank_lines", "\r\n\r\n", true},
        {"spaces", "    ", true},
        {"tabs", "\t\t", true},
        {"mixed_blanks", " \t\r\n \n\t", true},
        {"utf8_bom", "\xEF\xBB\xBF"},
        {"utf8_bom_then_blank_lines", "\xEF\xBB\xBF\r\n\r\n", true},
        {"utf8_bom_then_spaces_and_tabs", "\xEF\xBB\xBF \t ", true},
        {"utf16le_bom", "\xFF\xFE", false, E::Utf16Le},
        {"utf16le_bom_then_crlf", std::string("\xFF\xFE\r\0\n\0", 6), true, E::Utf16Le},
        {"utf16be_bom", "\xFE\xFF", false, E::Utf16Be},
        {"utf16be_bom_then_spaces", std::string("\xFE\xFF\0 \0\t", 6), true, E::Utf16Be},
    };
    return list;
}

struct KindCase {
    std::string name;
    std::string bytes;
    FileKind kind;
    // XML after bare white space, or in UTF-16 big-endian: the XmlLite that
    // Wine provides refuses it, where libxml2 reads it.
    bool xmllite_refuses = false;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<KindCase> kind_cases() {
    std::vector<KindCase> cases;
    for (const Sample& sample : samples())
        for (const Prefix& prefix : prefixes()) {
            if (sample.declaration && prefix.blanks)
                continue;
            const std::string text = prefix.encoding == Prefix::Encoding::Utf8
                                         ? sample.text
                                         : utf16(sample.text, prefix.encoding);
            const bool xml = sample.kind == FileKind::MoodleXml || sample.kind == FileKind::Qti;
            const bool bare_blanks = prefix.blanks && prefix.encoding == Prefix::Encoding::Utf8 &&
                                     !prefix.bytes.starts_with("\xEF\xBB\xBF");
            cases.push_back({std::string(sample.name) + "_after_" + prefix.name,
                             prefix.bytes + text, sample.kind,
                             xml && (bare_blanks || prefix.encoding == Prefix::Encoding::Utf16Be)});
        }
    return cases;
}

class KindAfterPrefix : public ::testing::TestWithParam<KindCase> {};

// A name without an extension, so that only the content can tell.
TEST_P(KindAfterPrefix, IsTheKindWithoutIt) {
#ifdef _WIN32
    if (GetParam().xmllite_refuses)
        GTEST_SKIP() << "Wine's XmlLite refuses XML after bare white space or in UTF-16 "
                        "big-endian: a known difference of kiv.exe under Wine; Windows' own "
                        "XmlLite is untested";
#endif
    EXPECT_EQ(detect_file_kind("test", GetParam().bytes), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(EachKindAndPrefix, KindAfterPrefix, ::testing::ValuesIn(kind_cases()),
                         [](const auto& row) { return row.param.name; });

} // namespace
} // namespace kiv::content::files::kind_prefix
