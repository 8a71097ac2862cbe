// Every kind of bad test file gives its error, in Bulgarian, at its place,
// and no test at all.
#include "content/files/limits.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "support/hostile_pictures.h"
#include "support/test_picture_decoder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

using namespace kiv::content::files;
using kiv::test_support::tpic;
using kiv::test_support::tpic_header;

const std::string pair_a = "\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"; // lines 2-4 after a title

std::string picture_test(const std::string& name) {
    return "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\npicture = \"" + name + "\"\n";
}

// Writes one array line of n texts "x0", "x1", … with a trailing comma, which TOML accepts. In
// TooManyPhrases n is limits::phrases_per_side, and pair_a's left phrase makes the left side one
// over: 32768 against the 32767 the message names.
std::string many(const char* key, std::size_t n) {
    std::string out = std::string(key) + " = [";
    for (std::size_t i = 0; i < n; ++i)
        out += "\"x" + std::to_string(i) + "\",";
    return out + "]\n";
}

// One refused file. The name becomes the test's name, the text is made only when the case runs,
// and message need only appear inside the error's message, not equal it.
struct BadFileCase {
    const char* name;
    std::function<std::string()> file;
    int line;   // 0: the whole file
    int column; // 0: not checked
    const char* message;
};

// A test whose [results] table holds `rows`, from line 6.
std::string results_test(const std::string& rows) {
    return "title = \"t\"" + pair_a + "[results]\n" + rows;
}

// An in-memory folder beside test.kiv. Among the picture cases, good.tpic is the only file meant
// to load. Each other name is built to meet one refusal: a damaged file, text under a picture
// name, or a size, scan count or frame count one past its limit.
MemoryFiles pictures() {
    MemoryFiles files;
    files.add("good.tpic", tpic(2, 2));
    // Only a header is built, claiming 5000 × 5000 = 25000000 points, above the 16777216 that one
    // picture may have.
    files.add("huge.tpic", tpic_header(5000, 5000));
    files.add("damaged.tpic", tpic(3, 3, 0xFF000000u, true));
    files.add("text.png", {'h', 'e', 'l', 'l', 'o'});
    // One byte past limits::picture_bytes, which PictureTooLarge expects to be refused as larger
    // than 8 MiB.
    files.add("big.tpic", std::vector<std::uint8_t>(limits::picture_bytes + 1, 0));
    // Scans and frames are each one past their limit, so the messages name 101 of 100 and 1001 of
    // 1000.
    files.add("scans.jpg", kiv::test_support::jpeg_with_scans(limits::picture_scans + 1));
    files.add("frames.gif", kiv::test_support::gif_with_frames(limits::picture_frames + 1));
    return files;
}

// Each file here must give exactly one error. Columns count characters from 1: in CurlyQuotes the
// value starts at column 9 after "title = ", and a byte order mark before it changes nothing. A
// phrase's error sits at its value, but a repeated left phrase is placed at its pair's [[pair]]
// line, and an explanation's error at the pair's header.
const BadFileCase bad_files[] = {
    // TOML's grammar: each common slip named in Bulgarian where it was made,
    // not where the parser lost its way.
    {"TableLineNotClosed", [] { return std::string("title = \"t\"\n[[pair]\nleft = \"a\"\n"); }, 2,
     1, "Редът на таблицата „[[pair]“ не е затворен с „]]“."},
    // A letter right after a value: toml++ 3.3.0 asked whether a Cyrillic
    // letter is whitespace through __builtin_unreachable().
    {"LetterAfterValue", [] { return "title = \"t\"б\n" + pair_a; }, 1, 12,
     "След стойността на този ред стои още „б“."},
    {"QuoteNotClosed",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"Франция\nright = \"b\"\n"); }, 3, 8,
     "Кавичката, отворена на ред 3, колона 8, не е затворена до края на реда. Затворете текста "
     "със \" на същия ред; кавичка вътре в текста се пише \\\"."},
    {"QuoteClosedCurly",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"Франция”\nright = \"b\"\n"); }, 3,
     8,
     "не е затворена до края на реда. Затворете текста със \" на същия ред; на реда има "
     "извита кавичка: пишете прави кавички \"…\"."},
    {"CurlyQuotes", [] { return "title = “Столици”\n" + pair_a; }, 1, 9,
     "Текстът е в извити кавички, а TOML иска прави. Пишете прави кавички \"…\""},
    // A byte order mark takes no column.
    {"CurlyQuotesAfterAByteOrderMark", [] { return "\xEF\xBB\xBFtitle = “Столици”\n" + pair_a; }, 1,
     9, "Текстът е в извити кавички"},
    {"LowCurlyQuotes",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = „Франция“\nright = \"b\"\n"); }, 3, 8,
     "Текстът е в извити кавички"},
    {"LoneBackslash", [] { return picture_test("картини\\mусала.png"); }, 5, 19,
     "Обратната черта „\\“ в текста започва знак като \\n или \\\", а „\\m“ не е такъв. За "
     "самата обратна черта пишете \\\\ (две черти) или сложете текста в единични кавички: "
     "'C:\\картини'."},
    {"ShortCodeEscape", [] { return "title = \"a\\u12\"\n" + pair_a; }, 1, 11,
     "След „\\u“ трябва да има 4 шестнадесетични цифри"},
    {"CyrillicKey", [] { return "заглавие = \"Столици\"\n" + pair_a; }, 1, 1,
     "Ключът „заглавие“ не е позволен: ключовете се пишат с латински букви, цифри, „_“ и "
     "„-“"},
    {"CyrillicTable", [] { return std::string("title = \"t\"\n[[двойка]]\nleft = \"a\"\n"); }, 2, 3,
     "Ключът „двойка“ не е позволен"},
    {"TripleQuoteNotClosed",
     [] { return "title = \"t\"\ninstruction = \"\"\"\nСвържете.\n" + pair_a + pair_a; }, 2, 15,
     "Текстът в \"\"\", отворен на ред 2, не е затворен до края на файла. Затворете го с "
     "\"\"\" след последния му ред."},
    {"TextWithoutQuotes", [] { return "title = Столици на Европа\n" + pair_a; }, 1, 9,
     "Текстът „Столици на Европа“ трябва да е в кавички: \"Столици на Европа\"."},
    {"KeyTwiceInAPair",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"a\"\nleft = \"b\"\n"); }, 4, 1,
     "Ключът „left“ се повтаря в същата таблица (вече е на ред 3). Махнете единия ред; всяка "
     "двойка започва със свой ред [[pair]]."},
    {"QuoteInsideAPhrase", [] { return "title = \"Роман \"Под игото\"\"\n" + pair_a; }, 1, 16,
     "Текстът на този ред свършва при кавичката преди „Под игото\"\"“. Кавичка вътре в "
     "текста се пише \\\""},
    {"NoEqualsSign", [] { return "title \"t\"\n" + pair_a; }, 1, 7,
     "Между ключа „title“ и стойността му трябва да стои „=“"},
    {"NoValue", [] { return "title =\n" + pair_a; }, 1, 8, "След „title =“ липсва стойност."},
    {"ListNotClosed", [] { return "title = \"t\"\nright_only = [\"a\", \"b\"\n" + pair_a; }, 4, 1,
     "В списъка, отворен на ред 2, елементите се делят със запетая, а списъкът се затваря с "
     "„]“"},
    {"TableTwice", [] { return "title = \"t\"\n" + pair_a + "[layout]\n[layout]\n"; }, 7, 1,
     "Таблицата [layout] се повтаря (вече е на ред 6)."},
    // What TOML refuses beyond the slips above gets one sentence at the
    // parser's place, with none of its English.
    {"ControlCharacterInText", [] { return "title = \"a\x01b\"\n" + pair_a; }, 1, 0,
     "Тук записът не следва правилата на TOML. Проверете реда: ключ = стойност"},
    {"NotUtf8", [] { return std::string("title = \"ab\xff\"\n") + pair_a; }, 1, 12,
     "Файлът не е текст в UTF-8"},
    {"MissingTitle", [] { return std::string("instruction = \"i\"\n") + pair_a; }, 1, 1,
     "Липсва ключът „title“. Добавете ред title = \"...\"."},
    {"MissingRight", [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"a\"\n"); }, 2, 1,
     "Липсва ключът „right“ в двойка №1"},
    {"MisspeltKey", [] { return "titel = \"t\"\ntitle = \"t\"\n" + pair_a; }, 1, 1,
     "Непознат ключ „titel“. Може би имате предвид „title“?"},
    {"MisspeltPairKey",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"a\"\nrigth = \"b\"\n"); }, 4, 1,
     "Непознат ключ „rigth“ в двойка №1. Може би имате предвид „right“?"},
    {"UnknownKey", [] { return "title = \"t\"\ncolour = 1\n" + pair_a; }, 2, 1,
     "Непознат ключ „colour“. Позволени са: title, instruction, layout, pair, left_only, "
     "right_only, order, store, results."},
    {"TitleNotText", [] { return "title = 5\n" + pair_a; }, 1, 9,
     "„title“ трябва да е текст в кавички"},
    {"ExplanationNotList",
     [] {
         return std::string("title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                            "explanation = \"one line\"\n");
     },
     5, 15, "„explanation“ в двойка №1 трябва да е списък от текстове"},
    {"LayoutNotNumber",
     [] { return "title = \"t\"\n" + pair_a + "[layout]\nwindow_width = \"wide\"\n"; }, 7, 16,
     "„window_width“ в [layout] трябва да е цяло число от 0 до 32767"},
    {"LayoutOutOfRange",
     [] { return "title = \"t\"\n" + pair_a + "[layout]\nleft_list_width = 40000\n"; }, 7, 19,
     "„left_list_width“ в [layout] трябва да е цяло число от 0 до 32767"},
    {"OrderMisspelt", [] { return "title = \"t\"\n" + pair_a + "[order]\nleft = \"numbres\"\n"; },
     7, 8,
     "„left“ в [order] трябва да е \"alphabet\" (по азбучен ред), \"numbers\" (числата по "
     "големина: 1, 2, 10) или \"as-written\" (както са във файла). Може би имате предвид "
     "\"numbers\"?"},
    {"OrderUnknown", [] { return "title = \"t\"\n" + pair_a + "[order]\nright = \"random\"\n"; }, 7,
     9, "„right“ в [order] трябва да е \"alphabet\""},
    {"OrderNotText", [] { return "title = \"t\"\n" + pair_a + "[order]\nright = 1\n"; }, 7, 9,
     "„right“ в [order] трябва да е \"alphabet\""},
    {"OrderUnknownKey",
     [] { return "title = \"t\"\n" + pair_a + "[order]\nlefts = \"numbers\"\n"; }, 7, 1,
     "Непознат ключ „lefts“ в [order]. Може би имате предвид „left“?"},
    {"OrderNotTable", [] { return "title = \"t\"\norder = \"numbers\"\n" + pair_a; }, 2, 9,
     "„order“ трябва да е таблица. Напишете ред [order]"},
    {"PairsNotTables", [] { return std::string("title = \"t\"\npair = \"a\"\n"); }, 2, 8,
     "Двойките се пишат като таблици [[pair]]"},
    {"NoPairs", [] { return std::string("title = \"t\"\nleft_only = [\"a\"]\n"); }, 1, 1,
     "Тестът няма нито една двойка"},
    {"EmptyPhrase",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"\"\nright = \"b\"\n"); }, 3, 8,
     "Лявата фраза на двойка №1 е празна. Напишете текста ѝ."},
    {"BlankPhrase", [] { return "title = \"t\"\nright_only = [\"   \"]\n" + pair_a; }, 2, 15,
     "Дясната фраза без двойка е празна"},
    {"PhraseWithLineEnd",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"a\\nb\"\nright = \"b\"\n"); }, 3, 8,
     "Лявата фраза на двойка №1 съдържа нов ред, знак №2. Текстът е на един ред: заменете "
     "новия ред с интервал."},
    // A Tab is named with the phrase, at the phrase's own place.
    {"TabInAPhrase",
     [] { return std::string("title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"Па\tриж\"\n"); }, 4,
     9,
     "Дясната фраза на двойка №1 „Па⇥риж“ съдържа табулация (Tab, тук ⇥), знак №3. Ученикът я "
     "вижда като празно място с неясна ширина: заменете я с интервал."},
    {"TabInAnExplanation",
     [] {
         return "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\nexplanation = [\"x\\ty\"]\n";
     },
     2, 1, "Обяснението на двойка №1 съдържа табулация (Tab, тук ⇥), знак №2. Ученикът"},
    {"LineEndInAnExplanation",
     [] {
         // Here the TOML escape \n gives the line end. Each line of an explanation is a separate
         // text of the array, so a line end inside one is refused as character 2.
         return "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\nexplanation = [\"x\\ny\"]\n";
     },
     2, 1,
     "Обяснението на двойка №1 съдържа нов ред, знак №2. Всеки ред на обяснение е "
     "отделен текст в списъка"},
    {"ControlInTheTitle", [] { return "title = \"t\\u0007\"\n" + pair_a; }, 1, 1,
     "Заглавието съдържа управляващ знак (U+0007), знак №2. Изтрийте го."},
    {"SameLeftTwice",
     [] { return "title = \"t\"\n" + pair_a + "\n[[pair]]\nleft = \"a\"\nright = \"c\"\n"; }, 7, 1,
     "Лявата фраза „a“ се повтаря (вече е на ред 3)"},
    {"SameLeftWithoutPartner", [] { return "title = \"t\"\nleft_only = [\"a\"]\n" + pair_a; }, 2,
     14, "Лявата фраза „a“ се повтаря (вече е на ред 4)"},
    {"DistractorReadsLikeAnAnswer",
     [] { return "title = \"t\"\nright_only = [\"x\", \"b\"]\n" + pair_a; }, 2, 20,
     "Дясната фраза без двойка „b“ е същата като дясна фраза на ред 4"},
    {"TooManyPhrases",
     [] { return "title = \"t\"\n" + many("left_only", limits::phrases_per_side) + pair_a; }, 1, 1,
     "Лявата страна има 32768 фрази, а най-много са 32767"},
    {"PhraseTooLong",
     [] {
         return "title = \"t\"\n[[pair]]\nleft = \"" + std::string(501, 'x') +
                "\"\nright = \"b\"\n";
     },
     3, 8, "Лявата фраза на двойка №1 има 501 знака, а най-много са 500"},
    {"ExplanationTooLong",
     [] {
         std::string lines = "explanation = [";
         for (int i = 0; i < 101; ++i)
             lines += "\"ред\",";
         return "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n" + lines + "]\n";
     },
     2, 1, "Обяснението на двойка №1 има 101 реда, а най-много са 100"},
    // A file of table headers is refused before a TOML parser builds them.
    {"TooManyTables",
     [] {
         // Header i lands on line i + 2 with two spaces before it. The loop writes N + 1 headers
         // for N = phrases_per_side + stored_entries + 64, and the error is expected on the last
         // one, line N + 2, at column 3 where its "[" stands.
         std::string tables = "title = \"t\"\n";
         for (std::size_t i = 0; i <= limits::phrases_per_side + limits::stored_entries + 64; ++i)
             tables += "  [t" + std::to_string(i) + "]\n";
         return tables;
     },
     static_cast<int>(limits::phrases_per_side + limits::stored_entries + 64) + 2, 3,
     "реда, които започват с „[“"},
    {"FileTooLarge",
     [] { return "title = \"t\"\n" + pair_a + "#" + std::string(limits::file_bytes, ' ') + "\n"; },
     0, 0, "байта, а най-много са 16777216"},
    {"PictureAbsolute", [] { return picture_test("/etc/passwd"); }, 5, 11,
     "Пътят до картината „/etc/passwd“ е абсолютен"},
    {"PictureDrive", [] { return picture_test("C:\\\\pictures\\\\a.png"); }, 5, 11, "е абсолютен"},
    {"PictureLeavesFolder", [] { return picture_test("pictures/../../good.tpic"); }, 5, 11,
     "излиза от папката на теста"},
    {"PictureInOtherCase", [] { return picture_test("GOOD.TPIC"); }, 5, 11,
     "Картината „GOOD.TPIC“ е записана в теста с други главни и малки букви: файлът се казва "
     "„good.tpic“. Напишете името точно така"},
    {"PictureMissing", [] { return picture_test("none.png"); }, 5, 11,
     "Картината „none.png“ липсва"},
    {"PictureNotAPicture", [] { return picture_test("text.png"); }, 5, 11,
     "„text.png“ не е картина в PNG, JPEG, BMP или GIF"},
    {"PictureDamaged", [] { return picture_test("damaged.tpic"); }, 5, 11,
     "Картината „damaged.tpic“ е повредена"},
    {"PictureTooManyPixels", [] { return picture_test("huge.tpic"); }, 5, 11,
     "Картината „huge.tpic“ е 5000 × 5000 точки, а една картина може да има най-много "
     "16777216 точки"},
    {"PictureTooLarge", [] { return picture_test("big.tpic"); }, 5, 11,
     "Картината „big.tpic“ е по-голяма от 8 MiB"},
    {"PictureJpegOfManyScans", [] { return picture_test("scans.jpg"); }, 5, 11,
     "Картината „scans.jpg“ е JPEG с 101 прохода (scans), а най-много са 100"},
    {"PictureGifOfManyFrames", [] { return picture_test("frames.gif"); }, 5, 11,
     "Картината „frames.gif“ е GIF с 1001 кадъра, а най-много са 1000"},
    {"ResultsNotATable", [] { return "title = \"t\"\nresults = \"out\"\n" + pair_a; }, 2, 11,
     "„results“ трябва да е таблица"},
    {"ResultsWithoutFolder", [] { return results_test("ask = [\"name\"]\n"); }, 5, 1,
     "Липсва ключът „folder“ в [results]"},
    {"ResultsFolderNotText", [] { return results_test("folder = 7\n"); }, 6, 10,
     "„folder“ в [results] трябва да е текст"},
    {"ResultsFolderEmpty", [] { return results_test("folder = \"\"\n"); }, 6, 10,
     "„folder“ в [results] е празна папка"},
    {"ResultsMisspeltKey", [] { return results_test("folder = \"r\"\npass_percnt = 5\n"); }, 7, 1,
     "Може би имате предвид „pass_percent“?"},
    {"PassPercentAbove100", [] { return results_test("folder = \"r\"\npass_percent = 101\n"); }, 7,
     16, "„pass_percent“ в [results] трябва да е цяло число от 0 до 100"},
    {"PassPercentNegative", [] { return results_test("folder = \"r\"\npass_percent = -1\n"); }, 7,
     16, "цяло число от 0 до 100"},
    {"PassPercentFraction", [] { return results_test("folder = \"r\"\npass_percent = 50.5\n"); }, 7,
     16, "цяло число от 0 до 100"},
    {"PassPercentText", [] { return results_test("folder = \"r\"\npass_percent = \"50\"\n"); }, 7,
     16, "цяло число от 0 до 100"},
    {"AskNotAList", [] { return results_test("folder = \"r\"\nask = \"name\"\n"); }, 7, 7,
     "„ask“ в [results] трябва да е списък"},
    {"AskUnknownWord", [] { return results_test("folder = \"r\"\nask = [\"name\", \"age\"]\n"); },
     7, 16, "може да стои само \"name\" (името) и \"class\""},
    {"AskTwice", [] { return results_test("folder = \"r\"\nask = [\"name\", \"name\"]\n"); }, 7, 16,
     "всяко по веднъж"},
    {"AskWithoutName", [] { return results_test("folder = \"r\"\nask = [\"class\"]\n"); }, 7, 7,
     "трябва да съдържа \"name\""},
};

// Runs every case of bad_files through the same checks.
class BadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFile, GivesItsErrorAtItsPlaceAndNoTest) {
    const BadFileCase& c = GetParam();
    const MemoryFiles files = pictures();
    const kiv::test_support::TestPictureDecoder decoder;
    // The text goes in as a file named test.kiv, the name each error must carry, with pictures()
    // as the folder its picture keys are looked up in.
    const LoadResult r = load_kiv_test(c.file(), "test.kiv", files, decoder);
    // A refused file gives neither content nor authored: no part of a bad test is kept.
    EXPECT_FALSE(r.content);
    EXPECT_FALSE(r.authored);
    // Exactly one error is expected. If there are more, the failure message shows the second, the
    // first one beyond what was expected.
    ASSERT_EQ(r.errors.size(), 1u) << (r.errors.empty() ? "" : describe(r.errors[1]));
    const LoadError& e = r.errors.front();
    EXPECT_EQ(e.file, "test.kiv");
    EXPECT_EQ(e.where.line, c.line) << describe(e);
    if (c.column != 0) {
        // Column 0 skips this check, for an error whose column is left to the parser, such as the
        // control character TOML refuses.
        EXPECT_EQ(e.where.column, c.column) << describe(e);
    }
    // A substring match, so a case need only name the part of the message it is about.
    EXPECT_NE(e.message.find(c.message), std::string::npos) << describe(e);
    // Every message says how to mend the file, in a sentence of its own.
    EXPECT_GE(std::count(e.message.begin(), e.message.end(), '.'), 2) << describe(e);
}

// Names each instance after its case, so every case name must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(KivFile, BadFile, ::testing::ValuesIn(bad_files),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(KivFileErrors, AreAllCollectedInTheOrderOfTheFile) {
    const std::string file = "title = 1\n"                              // line 1: wrong type
                             "[[pair]]\nleft = \"a\"\n"                 // line 2: no right
                             "[[pair]]\nleft = \"b\"\nrihgt = \"c\"\n"; // line 6
    const kiv::test_support::TestPictureDecoder decoder;
    // No pictures are needed: every error here comes from reading the text.
    const LoadResult r = load_kiv_test(file, "t.kiv", MemoryFiles(), decoder);
    EXPECT_FALSE(r.content);
    // The misspelt key is reported once, not also as a missing "right".
    ASSERT_EQ(r.errors.size(), 3u);
    // rfind with position 0 matches only at the start, so this checks that describe begins with
    // the file, line, column and key.
    EXPECT_EQ(describe(r.errors[0]).rfind("t.kiv:1:9: „title“", 0), 0u) << describe(r.errors[0]);
    EXPECT_EQ(describe(r.errors[1]).rfind("t.kiv:2:1: Липсва ключът „right“", 0), 0u)
        << describe(r.errors[1]);
    // The misspelt key gets its suggestion, and that pair is not also called incomplete, which is
    // why there are three errors.
    EXPECT_EQ(r.errors[2].where.line, 6);
    EXPECT_NE(r.errors[2].message.find("Може би имате предвид „right“?"), std::string::npos);
}

TEST(KivFileErrors, SemanticErrorsOfSeveralPairsAreAllReported) {
    // A whole test or none: one bad picture among good ones gives no test.
    std::string file = "title = \"t\"\n";
    for (const char* left : {"a", "b", "a", "c"})
        file += std::string("[[pair]]\nleft = \"") + left + "\"\nright = \"r\"\npicture = \"" +
                (left[0] == 'c' ? "none.tpic" : "good.tpic") + "\"\n";
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult r = load_kiv_test(file, "t.kiv", pictures(), decoder);
    // The other three pictures are good, yet no content comes back.
    EXPECT_FALSE(r.content);
    // The repeat and the missing picture in one round.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].where.line, 10);
    EXPECT_NE(r.errors[0].message.find("се повтаря"), std::string::npos);
    EXPECT_EQ(r.errors[1].where.line, 17);
    EXPECT_NE(r.errors[1].message.find("„none.tpic“ липсва"), std::string::npos);
}

// A value of the wrong kind, a repeated phrase and a missing picture: all
// in one round, each once, in the order of the file; a value that could not
// be read is not also reported as an empty phrase.
TEST(KivFileErrors, ReadingChecksAndPicturesAreReportedInOneRound) {
    // Pair 1's left is a number, so it has no text. It must give only the wrong-kind error at 3:8,
    // not an empty-phrase one, and pair 4's misspelt key must not also count as a missing right.
    const std::string file = "title = \"t\"\n"
                             "[[pair]]\nleft = 5\nright = \"b\"\n"     // line 3: a number
                             "[[pair]]\nleft = \"a\"\nright = \"b\"\n" // lines 5-7
                             "[[pair]]\nleft = \"a\"\nright = \"c\"\n" // line 8: again
                             "[[pair]]\nleft = \"d\"\nrihgt = \"e\"\n" // line 13: misspelt
                             "picture = \"none.tpic\"\n";              // line 14
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult r = load_kiv_test(file, "t.kiv", pictures(), decoder);
    EXPECT_FALSE(r.content);
    std::vector<std::string> told;
    for (const LoadError& e : r.errors) {
        const std::string line = describe(e); // the place and the first word
        // Cuts at the second space: in "t.kiv:3:8: „left“ …" the first space follows the place and
        // the second ends the first word.
        told.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"t.kiv:3:8: „left“", "t.kiv:8:1: Лявата",
                                              "t.kiv:13:1: Непознат", "t.kiv:14:11: Картината"}))
        << ::testing::PrintToString(told);
}

// A file wrong on every line: the 50 earliest errors in the order of the
// file, then one line with how many more there are. Reading errors and the
// checks of the whole test alike.
TEST(KivFileErrors, BeyondFiftyAreCountedNotListed) {
    std::string unknown_tables = "title = \"t\"\n" + pair_a;
    for (int i = 0; i < 1000; ++i)
        unknown_tables += "[t" + std::to_string(i) + "]\n";
    std::string same_left = "title = \"t\"\n";
    for (int i = 0; i < limits::phrases_per_side; ++i)
        same_left += "[[pair]]\nleft = \"a\"\nright = \"" + std::to_string(i) + "\"\n";
    const kiv::test_support::TestPictureDecoder decoder;
    for (const auto& [file, first_line, more] :
         {std::tuple{unknown_tables, 6, std::string("има още 950 грешки")},
          std::tuple{same_left, 5, std::to_string(limits::phrases_per_side - 1 - 50)}}) {
        // Both files go in under a .toml name, and every error carries that name back.
        const LoadResult r = load_kiv_test(file, "t.toml", MemoryFiles(), decoder);
        EXPECT_FALSE(r.content);
        // The listed errors plus one closing entry that counts the rest.
        ASSERT_EQ(r.errors.size(), limits::reported_errors + 1);
        EXPECT_EQ(r.errors.front().where.line, first_line) << describe(r.errors.front());
        // Listed errors keep the file's order, so their lines strictly rise.
        for (std::size_t i = 1; i < limits::reported_errors; ++i)
            EXPECT_LT(r.errors[i - 1].where.line, r.errors[i].where.line);
        const LoadError& last = r.errors.back();
        // The closing entry has no place, so describe gives only the file name before the message.
        EXPECT_EQ(describe(last).rfind("t.toml: Показани са първите 50 грешки; има още ", 0), 0u)
            << describe(last);
        // The count of unlisted errors must appear in the closing message.
        EXPECT_NE(last.message.find(more), std::string::npos) << describe(last);
    }
}

// Characters no one sees, in Kiv's own file written as TOML escapes: refused
// at the phrase's place with the code and where in the phrase it stands.
TEST(KivFileErrors, HiddenCharactersAreNamedWithTheirPlace) {
    const std::string file = "title = \"t\"\n[[pair]]\nleft = \"ab\\u202Ec\"\nright = \"b\"\n";
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult r = load_kiv_test(file, "t.toml", MemoryFiles(), decoder);
    // Only one error comes back: the right phrase "b" is fine.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(describe(r.errors[0]),
              "t.toml:3:8: Лявата фраза на двойка №1 съдържа невидим знак за посока на текста "
              "(U+202E): знак №3 от текста. Той прави два текста да изглеждат еднакви или "
              "разбърква реда, в който ученикът ги чете. Изтрийте го.");
}

// describe joins file, line and column with colons before the message. An empty place leaves only
// the file name.
TEST(KivFileErrors, DescribeNamesFileLineAndColumn) {
    EXPECT_EQ(describe({"a.kiv", {3, 7}, "Грешка."}), "a.kiv:3:7: Грешка.");
    EXPECT_EQ(describe({"a.kiv", {}, "Грешка."}), "a.kiv: Грешка.");
}

} // namespace
