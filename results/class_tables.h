#pragma once
// The teacher's files made from a collection: two CSVs and a printable page.

#include "content/content.h"
#include "platform/write_whole.h"
#include "results/collect.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::results {

// One CSV cell: quoted when it must be (RFC 4180), and a text a spreadsheet
// would take for a formula (= + - @, tab or CR first) made inert by a leading
// apostrophe.
std::string csv_cell(std::string_view text);
void append_csv_cell(std::string& out, std::string_view text);

// A class file's text as it is made. Handed on a part at a time, the files
// of thousands of learners never sit whole in memory; without anywhere to go,
// the text is kept whole.
class TextOut {
public:
    TextOut() = default;
    explicit TextOut(const platform::WritePart& hand_on, std::size_t part_bytes = 1 << 20);
    std::string& text() { return m_text; }
    // After a row or a page: the text so far is handed on once it has grown.
    void part_done() {
        if (m_hand_on && m_text.size() >= m_part_bytes)
            hand_on();
    }
    // Hands on the rest; whether every part was written.
    bool finish();

private:
    void hand_on();
    std::string m_text;
    const platform::WritePart* m_hand_on = nullptr;
    std::size_t m_part_bytes = 0;
    bool m_written = true;
};

// One row per attempt; UTF-8 with a byte order mark, CR LF line ends.
std::string attempts_csv(const Collection& c);
void attempts_csv(const Collection& c, TextOut& out);
// One row per answer line of every attempt.
std::string lines_csv(const Collection& c, const content::TestContent& test);
void lines_csv(const Collection& c, const content::TestContent& test, TextOut& out);

// Text safe inside HTML elements and attribute values.
std::string html_escape(std::string_view text);
void append_html(std::string& out, std::string_view text);

// One self-contained page: the class table, the pairs hardest first, the files
// skipped, then one printed page per learner.
std::string report_html(const Collection& c, const content::TestContent& test,
                        std::string_view test_name);
void report_html(const Collection& c, const content::TestContent& test, std::string_view test_name,
                 TextOut& out);

// Writes attempts.csv, lines.csv and report.html into folder, each whole or not
// at all; the messages of what could not be written, in Bulgarian.
std::vector<std::string> write_class_files(const Collection& c, const content::TestContent& test,
                                           std::string_view test_name,
                                           const std::filesystem::path& folder);

} // namespace kiv::results
