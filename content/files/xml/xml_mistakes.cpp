/*
 * Finds the first place where a text breaks XML's rules and words it as a Bulgarian sentence with
 * its position. A Scanner walks the text once: a '<' goes to markup, a '&' goes to reference, and
 * anything else goes to text. A stack of open element names, each with its start offset, lets
 * closing tags be matched and any element left open be named at the end. Only the first finding
 * counts, because found ignores later calls and the main loop stops once one is set.
 * explain_xml_error runs the scan on files the parser refused, and xml_mistake runs it on files
 * the parser accepted.
 */
#include "content/files/xml/xml_mistakes.h"

#include "content/files/import_text.h"
#include "content/files/text_checks.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {
namespace {

// Appended to every sentence in this file, so each message ends with the same advice to export the
// file again.
const std::string export_again = " Или изнесете файла отново от програмата, в която е създаден.";

// Bytes from 0x80 up count as name characters, so UTF-8 names pass byte by byte without decoding.
// The cast to unsigned char keeps std::isalnum defined for such bytes. Digits, '-' and '.' may
// follow the first character of a name but may not start one (see is_name_start).
bool is_name_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80 || c == '_' || c == '-' || c == '.' || c == ':';
}

bool is_name_start(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || u >= 0x80 || c == '_' || c == ':';
}

// Only XML's four white-space characters count here; a form feed, for example, is not skipped.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the text as XML lays it out, far enough to name the first slip: an
// element left open or closed by another name, a bare & or <, an attribute
// without quotes, a comment or section that never ends.
class Scanner {
public:
    // Only a view is kept, so the text must outlive the Scanner.
    explicit Scanner(std::string_view text) : m_text(text) {}

    std::optional<XmlError> run() {
        // Columns are counted as the teacher sees them, without the mark.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_text.remove_prefix(3);
        // Every branch moves m_i forward at least one byte or sets m_found, so the loop ends, and
        // nothing after the first finding is read.
        while (!m_found && m_i < m_text.size()) {
            if (peek() == '<')
                markup();
            else if (peek() == '&')
                reference();
            else
                text();
        }
        // Of the elements still open, the innermost one (the last pushed) is reported at its start
        // tag: for "<a><b>" the sentence names <b>.
        if (!m_found && !m_open.empty()) {
            const auto& [name, where] = m_open.back();
            found(where, "Елементът <" + name + ">, отворен на ред " +
                             std::to_string(at(where).line) +
                             ", не е затворен до края на файла. Добавете </" + name +
                             "> на мястото, където свършва." + export_again);
        }
        return std::move(m_found);
    }

private:
    // Past the end this gives '\0', so callers can look ahead without checking bounds; a real NUL
    // byte in the text reads the same.
    char peek(std::size_t ahead = 0) const {
        return m_i + ahead < m_text.size() ? m_text[m_i + ahead] : '\0';
    }
    // substr shortens the view near the end, so a prefix that would run past the text compares
    // unequal instead of throwing.
    bool starts(std::string_view s) const { return m_text.substr(m_i, s.size()) == s; }
    SourcePosition at(std::size_t offset) const { return position_at(m_text, offset); }
    // Only the first call stores an error, so callers can report and return without checking
    // m_found; later findings are dropped.
    void found(std::size_t offset, std::string message) {
        if (!m_found)
            m_found = XmlError{at(offset), valid_utf8(message)};
    }
    // The first character is not checked; the result is empty when m_i is not on a name character,
    // and callers test for that.
    std::string name() {
        const std::size_t start = m_i;
        while (m_i < m_text.size() && is_name_char(peek()))
            ++m_i;
        return std::string(m_text.substr(start, m_i - start));
    }
    void skip_spaces() {
        while (m_i < m_text.size() && is_space(peek()))
            ++m_i;
    }
    // Up to the end mark, which is passed; false when the text ends first.
    bool skip_past(std::string_view end) {
        const std::size_t at_end = m_text.find(end, m_i);
        // On failure m_i is left on the opening mark; the caller then reports, and the set m_found
        // ends the main loop.
        if (at_end == std::string_view::npos)
            return false;
        m_i = at_end + end.size();
        return true;
    }

    void text() {
        const std::size_t start = m_i;
        while (m_i < m_text.size() && peek() != '<' && peek() != '&')
            ++m_i;
        // Only text after the root has closed is checked; text inside elements and before the root
        // is passed over. For "<a/>x" the report points at the x.
        if (m_open.empty() && m_had_root) {
            for (std::size_t k = start; k < m_i; ++k)
                if (!is_space(m_text[k])) {
                    found(k, "След края на коренния елемент </" + m_root +
                                 "> има още текст. Махнете го или го сложете в елемент." +
                                 export_again);
                    return;
                }
        }
    }

    // The order of tests matters: "<!--" and "<![CDATA[" must be tried before the general "<!",
    // and each test is tried before the plain opening tag.
    void markup() {
        const std::size_t open = m_i;
        if (starts("<!--")) {
            if (!skip_past("-->"))
                found(open, "Коментарът „<!--“, отворен на ред " + std::to_string(at(open).line) +
                                ", не е затворен с „-->“. Затворете го." + export_again);
            return;
        }
        if (starts("<![CDATA[")) {
            if (!skip_past("]]>"))
                found(open, "Разделът „<![CDATA[“, отворен на ред " +
                                std::to_string(at(open).line) +
                                ", не е затворен с „]]>“. Затворете го." + export_again);
            return;
        }
        if (starts("<?")) {
            if (!skip_past("?>"))
                found(open, "Редът „<?“ на ред " + std::to_string(at(open).line) +
                                " не е затворен с „?>“. Пишете го <?xml version=\"1.0\" "
                                "encoding=\"UTF-8\"?>." +
                                export_again);
            return;
        }
        if (starts("<!")) {
            m_i = m_text.size(); // a document type declaration: refused on its own
            return;
        }
        if (starts("</"))
            closing_tag(open);
        else
            opening_tag(open);
    }

    // "</name>" that closes the element open last.
    void closing_tag(std::size_t open) {
        // Steps over "</". The name read next may be empty, as in "</>", which then fails to match
        // and is reported as a mismatch or as a tag with no opening one.
        m_i += 2;
        const std::string closed = name();
        skip_spaces();
        if (peek() != '>') {
            found(open, "Затварящият таг </" + closed + "> на ред " +
                            std::to_string(at(open).line) + " не свършва с „>“. Допишете го." +
                            export_again);
            return;
        }
        ++m_i;
        if (m_open.empty()) {
            found(open, "Затварящият таг </" + closed + "> няма отварящ <" + closed +
                            ">. Махнете го." + export_again);
            return;
        }
        // Only the innermost open element may be closed here; the sentence gives the line of its
        // start tag so both places can be found.
        const auto& [expected, where] = m_open.back();
        if (closed != expected) {
            found(open, "Тук стои </" + closed + ">, а отвореният елемент е <" + expected +
                            "> от ред " + std::to_string(at(where).line) + ". Затворете го с </" +
                            expected + "> или поправете името." + export_again);
            return;
        }
        m_open.pop_back();
    }

    // "<name attributes>" or "<name/>"; a second root is refused here.
    void opening_tag(std::size_t open) {
        // After '<' a name must start at once, so a bare "a < b" in running text is caught here
        // and reported at the '<'.
        ++m_i;
        if (!is_name_start(peek())) {
            found(open, "Знакът „<“ в текста започва таг. За самия знак пишете &lt; (а за „&“ "
                        "пишете &amp;)." +
                            export_again);
            return;
        }
        const std::string element = name();
        for (;;) {
            skip_spaces();
            // Reaching a new '<' or the end before '>' means the tag was never closed; the report
            // points at the tag's '<'.
            if (m_i >= m_text.size() || peek() == '<') {
                found(open, "Тагът <" + element + ", започнат на ред " +
                                std::to_string(at(open).line) +
                                ", не е затворен с „>“. Допишете го." + export_again);
                return;
            }
            // "/>" closes the element at once, so it is never pushed, but it can still be the
            // root.
            if (peek() == '>' || starts("/>")) {
                const bool empty = peek() == '/';
                m_i += empty ? 2 : 1;
                // An element that opens at depth zero is the root; a second one after the root has
                // closed is refused at its '<'.
                if (m_open.empty()) {
                    if (m_had_root) {
                        found(open, "Файлът има втори коренов елемент <" + element + "> след </" +
                                        m_root + ">. Всичко трябва да е в един елемент." +
                                        export_again);
                        return;
                    }
                    m_had_root = true;
                    m_root = element;
                }
                if (!empty)
                    m_open.emplace_back(element, open);
                return;
            }
            // Each pass reads one attribute; after a false return the error is already stored.
            if (!attribute(element))
                return;
        }
    }

    // Reads name, '=' and a quoted value, with spaces allowed around the '='. References inside
    // the value go through reference(), which reports any bad ones itself.
    bool attribute(const std::string& element) {
        const std::size_t start = m_i;
        const std::string attr = name();
        if (attr.empty()) {
            found(start, "В тага <" + element + "> стои „" + std::string(1, peek()) +
                             "“, където се очаква атрибут име=\"стойност\" или „>“." +
                             export_again);
            return false;
        }
        skip_spaces();
        if (peek() != '=') {
            found(start, "Атрибутът „" + attr + "“ на <" + element + "> няма стойност. Пишете " +
                             attr + "=\"…\"." + export_again);
            return false;
        }
        ++m_i;
        skip_spaces();
        const char quote = peek();
        if (quote != '"' && quote != '\'') {
            found(m_i, "Стойността на атрибута „" + attr + "“ на <" + element +
                           "> трябва да е в кавички: " + attr + "=\"…\"." + export_again);
            return false;
        }
        ++m_i;
        // Only the quote that opened the value ends it, so the other kind may appear inside, as in
        // title="it's".
        while (m_i < m_text.size() && peek() != quote) {
            if (peek() == '<') {
                found(m_i, "В стойността на атрибута „" + attr +
                               "“ стои „<“. Пишете &lt; или затворете кавичките на стойността." +
                               export_again);
                return false;
            }
            if (peek() == '&') {
                if (!reference())
                    return false;
                continue;
            }
            ++m_i;
        }
        // A value that runs to the end of the text is reported at the attribute's name, not at the
        // end of the file.
        if (m_i >= m_text.size()) {
            found(start, "Кавичките на атрибута „" + attr + "“ на ред " +
                             std::to_string(at(start).line) + " не са затворени." + export_again);
            return false;
        }
        ++m_i;
        return true;
    }

    // At '&': one of XML's five names or a character's number, then ';'.
    bool reference() {
        const std::size_t amp = m_i;
        ++m_i;
        std::string ref;
        // A character number is "&#" followed by decimal digits, or by a lowercase 'x' and hex
        // digits, and it needs at least one digit and a ';'. So "&#160;" passes, while "&#x;" and
        // "&#12" fall through to the general sentence.
        if (peek() == '#') {
            ++m_i;
            const bool hex = peek() == 'x';
            if (hex)
                ++m_i;
            const std::size_t digits = m_i;
            while (m_i < m_text.size() &&
                   (hex ? std::isxdigit(static_cast<unsigned char>(peek())) != 0
                        : std::isdigit(static_cast<unsigned char>(peek())) != 0))
                ++m_i;
            if (m_i > digits && peek() == ';') {
                ++m_i;
                return true;
            }
        } else {
            // A named reference must be one of XML's five names: "&nbsp;" gets the unknown-name
            // sentence, while "& " or "&amp" without a ';' gets the general one below.
            ref = name();
            if (peek() == ';' && !ref.empty()) {
                ++m_i;
                constexpr std::array known{"lt", "gt", "amp", "quot", "apos"};
                for (const char* k : known)
                    if (ref == k)
                        return true;
                found(amp, "„&" + ref +
                               ";“ не е знак, който XML познава (познати са само &lt; &gt; "
                               "&amp; &quot; &apos;). Пишете самия знак или номера му, "
                               "например &#160; за &nbsp;." +
                               export_again);
                return false;
            }
        }
        found(amp, "Знакът „&“ в текста започва име на знак като &amp;. За самия знак пишете "
                   "&amp;." +
                       export_again);
        return false;
    }

    std::string_view m_text;
    std::size_t m_i = 0;
    std::optional<XmlError> m_found;
    std::vector<std::pair<std::string, std::size_t>> m_open;
    bool m_had_root = false;
    std::string m_root;
};

// Used only when the scan found nothing in a file the parser refused. XmlFault::Other falls out of
// the switch to the general sentence at the end.
std::string fault_sentence(XmlFault fault) {
    switch (fault) {
    case XmlFault::NotClosed:
        return "Файлът свършва, преди да е затворен елемент, таг или коментар. Допишете "
               "затварящите тагове." +
               export_again;
    case XmlFault::EndTagMismatch:
        return "Затварящият таг тук не е на отворения елемент. Поправете името му." + export_again;
    case XmlFault::Ampersand:
        return "Знакът „&“ тук не започва име на знак. За самия знак пишете &amp;." + export_again;
    case XmlFault::LessThan:
        return "Знакът „<“ тук не започва таг. За самия знак пишете &lt;." + export_again;
    case XmlFault::AttributeQuotes:
        return "Стойността на атрибут трябва да е в кавички: име=\"…\"." + export_again;
    case XmlFault::AfterRoot:
        return "След края на коренния елемент има още нещо. Махнете го." + export_again;
    case XmlFault::InvalidCharacter:
        return "Тук стои знак, който XML не позволява (управляващ знак). Изтрийте го." +
               export_again;
    case XmlFault::Other:
        break;
    }
    return "Тук записът не следва правилата на XML: всеки елемент се затваря (<a>…</a>), "
           "стойностите на атрибутите са в кавички, „&“ и „<“ в текст се пишат &amp; и &lt;." +
           export_again;
}

} // namespace

// A NUL among the first four bytes, as in UTF-16 text, means the byte-wise scan would misread the
// file, so no mistake is reported.
std::optional<XmlError> xml_mistake(std::string_view bytes) {
    if (bytes.substr(0, 4).find('\0') != std::string_view::npos)
        return std::nullopt;
    return Scanner(bytes).run();
}

XmlError explain_xml_error(std::string_view bytes, XmlFault fault, SourcePosition parser_place) {
    // The scan reads bytes as UTF-8; text in UTF-16 goes by the fault alone.
    const bool ascii_based = bytes.substr(0, 4).find('\0') == std::string_view::npos;
    if (ascii_based) {
        // A mistake found in the text takes precedence over the parser's own place and fault.
        if (auto mistake = Scanner(bytes).run())
            return std::move(*mistake);
    }
    // The parser's position is kept, and only the sentence comes from the fault.
    return {parser_place, fault_sentence(fault)};
}

} // namespace kiv::content::files
