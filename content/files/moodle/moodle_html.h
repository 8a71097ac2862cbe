#pragma once

#include <string>
#include <string_view>
#include <vector>

// Texts of Moodle questions (Moodle XML, and GIFT's format markers) in the
// formats Moodle writes them, made plain text: a list box shows no markup.
namespace kiv::content::files {

enum class TextFormat {
    Html,       // tags dropped, entities decoded, <br> and block ends become line breaks
    MoodleAuto, // as HTML, and a line break in the source is one too
    Plain,      // as written
    Markdown,   // as written: the markup is readable as it stands
};

// The format a Moodle "format" attribute or a GIFT marker names; HTML, what
// Moodle writes by default, for a name it does not know.
TextFormat text_format_named(std::string_view name);

// Lines are separated by LF; runs of white space within a line become one
// space, white space at either end of a line goes. &nbsp; becomes an ordinary
// space, so that a phrase matches what a teacher types. Character references
// are decoded as a browser decodes them in text: every name of HTML5, the old
// ones (&eacute, &copy) also without ';', and numbers; a reference HTML does
// not know is kept as written.
std::string html_to_text(std::string_view html, bool source_line_breaks = false);

std::string formatted_to_text(std::string_view text, TextFormat format);

// A picture in HTML text, <img src="..." alt="...">, its attributes with
// their character references decoded.
struct HtmlPicture {
    std::string source;
    std::string alt;
};

// The pictures of HTML text in order, those in comments, scripts and styles
// left out, as a browser would show them.
std::vector<HtmlPicture> html_pictures(std::string_view html);

// The pictures of a text in a Moodle format: none in plain text or Markdown,
// whose markup is shown as written.
std::vector<HtmlPicture> formatted_pictures(std::string_view text, TextFormat format);

// A phrase is one line: line breaks of the text become single spaces.
std::string one_line(std::string_view text);

// Writes plain text as a browser lays out HTML text: runs of white space are
// one space, white space at either end of a line goes, blocks start on lines
// of their own. Lines are separated by LF; blank lines at either end go.
class PlainTextWriter {
public:
    // Characters that are not white space.
    void character(std::string_view text);
    // White space, kept as one space between characters of a line.
    void blank();
    // Characters and white space, as they come in HTML text.
    void text(std::string_view characters);
    // <br>: always a new line.
    void line_break();
    // The start or end of a block: a new line unless one just began.
    void block();
    std::string finish();

private:
    std::vector<std::string> m_lines;
    std::string m_line;
    bool m_space = false;
};

// Elements that HTML lays out as blocks of their own (p, div, li, h1, ...).
bool is_block_tag(std::string_view lower_case_name);

// Appends the UTF-8 form of a code point; a code point that is not a
// character (0, a surrogate, above U+10FFFF) gives U+FFFD.
void append_utf8(std::string& out, char32_t code);

} // namespace kiv::content::files
