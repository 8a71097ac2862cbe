/*
 * Drives one learner through a whole matching test on the picture content: start-up, arrow keys,
 * the pictures window, answering with one withdrawal, evaluation, review, the colour dialog and
 * the program's end, checking what each step shows. story_plans gives the variants, each differing
 * in which items are crossed and which line is withdrawn when. run_whole_test_story builds a Story
 * whose stages run in a fixed order, each relying on the state the one before left. Story keeps
 * m_lines, the lines in answer-list order, which shows_models compares with the answer list after
 * every step; the front end's hook runs at named moments.
 */
#include "story/whole_test_story.h"

#include "appearance/cwiat.h"
#include "platform/collation.h"
#include "run/pictures_window.h"
#include "support/kiv_fixture.h"
#include "support/picture_content.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kiv::story {

using base::Colour;
using base::rgb;

content::TestContent story_content() {
    return test_support::picture_content();
}

std::vector<StoryPlan> story_plans() {
    // Fields in order: name, crossed cycles, lines at which to withdraw, the line withdrawn, and
    // whether by key. Each plan crosses six of the 25 items, so 19 lines stay right, which
    // evaluate and review count on.
    return {
        {"crossed early, a middle line withdrawn", {{2, 3}, {8, 11}, {14, 15}}, 4, 1, false},
        {"crossed late, the last line withdrawn with Enter",
         {{20, 25}, {21, 24}, {22, 23}},
         6,
         5,
         true},
        {"six crossed in a cycle, line 3 of 10 withdrawn with Enter",
         {{20, 21, 22, 23, 24, 25}},
         10,
         3,
         true},
    };
}

namespace {

const Colour green = rgb(0, 255, 0);
const Colour red = rgb(255, 0, 0);
const Colour white = rgb(255, 255, 255);
const std::string dialog_title = "Формиране на цвят/избор на шрифт";

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string number(int n) {
    return std::to_string(n);
}

// Drops the alpha byte and keeps red, green and blue: 0xFF102030 gives rgb(0x10, 0x20, 0x30).
Colour colour_of(std::uint32_t argb) {
    return rgb(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF));
}

// Neighbours that collate equal still count as sorted; an empty or one-row list is sorted.
bool sorted(const std::vector<std::string>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (platform::collate(rows[i - 1], rows[i]) > 0)
            return false;
    return true;
}

// One answer line as the learner noted it: the items whose phrases were paired.
struct Line {
    // Item numbers count from 1, as phrase() takes them.
    int left;
    int right;
};

class Story {
public:
    Story(run::Kiv& kiv, LearnerDriver& ui, const StoryPlan& plan, const FrontEndChecks& front_end)
        : m_kiv(kiv), m_ui(ui), m_plan(plan), m_front_end(front_end) {}

    // The order matters: answer needs every phrase still in its list, evaluate needs all 25 lines,
    // review needs the evaluation, and ending needs the dialog closed.
    void run() {
        start_up();
        at(Moment::StartUp);
        arrow_keys();
        pictures();
        answer();
        evaluate();
        review();
        at(Moment::Explained);
        dialog();
        at(Moment::BeforeEnding);
        ending();
    }

private:
    void at(Moment moment) {
        // The hook is optional; nothing is called when the front end gave none.
        if (m_front_end)
            m_front_end(moment);
    }

    void check(bool ok, const std::string& what) { m_ui.check(ok, what); }
    // Whether the pixel is painted in the colour; where the front end sees
    // no pixels, the rest of the check stands alone and this part is skipped.
    bool painted(const toolkit::Window& window, const std::string& control, int x, int y,
                 base::Colour colour) {
        if (!m_ui.sees_pixels()) {
            m_ui.skip("a pixel of " + (control.empty() ? window.name() : control) +
                      ": this front end paints nothing");
            // True, so a check that ands this with other conditions passes or fails on those
            // alone.
            return true;
        }
        return m_ui.pixel(window, control, x, y) == colour;
    }

    // Every widget of the window shows its model, and the main window's lists
    // still run parallel.
    void shows_models(const toolkit::Window& window, const std::string& when) {
        const std::string differs = m_ui.differs_from_model(window);
        check(differs.empty(), when + ": every widget shows its model" +
                                   (differs.empty() ? "" : " (" + differs + ")"));
        // The line-order check applies only to the main window, the one window with the three
        // lists.
        if (&window == &m_kiv) {
            const auto held = testing::invariants_hold(m_kiv);
            check(static_cast<bool>(held),
                  when + ": the lists run parallel" +
                      (held ? "" : std::string(" (") + held.message() + ")"));
            // What the learner noted is what the answer list shows.
            std::vector<std::string> noted;
            for (const Line& l : m_lines)
                noted.push_back(line_text(l));
            check(m_ui.rows(m_kiv, "Slowo(2)") == noted,
                  when + ": the answer list shows the lines the learner recorded");
        }
    }

    [[nodiscard]] std::string phrase(int side, int item) const {
        return m_kiv.content().Danni[static_cast<std::size_t>(side)].text(item - 1);
    }
    [[nodiscard]] std::string line_text(const Line& l) const {
        return phrase(0, l.left) + " " + phrase(1, l.right);
    }
    std::string list(int side) { return "Slowo(" + number(side) + ")"; }
    std::string button(int index) { return "Uprawl(" + number(index) + ")"; }
    std::vector<std::string> rows(int side) { return m_ui.rows(m_kiv, list(side)); }
    int count(int side) { return static_cast<int>(rows(side).size()); }
    int selected(int side) { return m_ui.selected_row(m_kiv, list(side)); }
    std::string remaining_text() { return m_ui.text(m_kiv, "Ndapis"); }
    std::string explanation() { return m_ui.text(m_kiv, "Prowerka(0)"); }
    // The one row showing exactly this text, as the learner finds a phrase;
    // -1 when none or several do.
    int row_showing(int side, const std::string& text) {
        const auto shown = rows(side);
        // A phrase shown twice would also give -1, so every check that looks a phrase up would
        // fail on duplicate phrases.
        if (std::count(shown.begin(), shown.end(), text) != 1)
            return -1;
        return static_cast<int>(std::find(shown.begin(), shown.end(), text) - shown.begin());
    }
    [[nodiscard]] int partner(int item) const {
        // Each cycle pairs an item with the next one, the last with the first: in {20, 21, 22, 23,
        // 24, 25} partner(25) is 20, in {8, 11} partner(11) is 8. Items in no cycle pair with
        // themselves, a right line.
        for (const auto& cycle : m_plan.crossed)
            for (std::size_t i = 0; i < cycle.size(); ++i)
                if (cycle[i] == item)
                    return cycle[(i + 1) % cycle.size()];
        return item;
    }

    void start_up() {
        const auto& content = m_kiv.content();
        check(m_ui.is_open(m_kiv), "main window shown");
        check(m_ui.title(m_kiv) == m_kiv.title() &&
                  m_ui.title(m_kiv).find("Kiv по История") != std::string::npos,
              "title from the settings list, Cyrillic intact");
        check(m_ui.menu_captions(m_kiv) == std::vector<std::string>{"Exit", "Color"},
              "menu bar: Exit, Color");
        const auto left = rows(0);
        const auto right = rows(1);
        check(left.size() == 25 && left == m_kiv.Slowo[0].entries() && sorted(left),
              "left list shows the 25 left phrases in Bulgarian order");
        check(right.size() == 25 && right == m_kiv.Slowo[1].entries() && sorted(right),
              "right list shows the 25 right phrases in Bulgarian order");
        check(selected(0) == 0 && selected(1) == 0, "first phrase of each list selected");
        check(rows(2).empty(), "no answer line yet");
        check(m_ui.text(m_kiv, button(0)) == "Избрах" && m_ui.text(m_kiv, button(1)) == "Върни" &&
                  m_ui.text(m_kiv, button(2)) == "Оцени" && m_ui.text(m_kiv, button(3)) == "Обясни",
              "button captions");
        check(m_ui.enabled(m_kiv, button(0)) && m_ui.enabled(m_kiv, button(1)) &&
                  !m_ui.enabled(m_kiv, button(2)) && m_ui.enabled(m_kiv, button(3)),
              "\"Оцени\" disabled by its rule, the other buttons enabled");
        check(remaining_text() == "Оставащи:", "counter label as designed");
        check(explanation() == without_cr(content.Ukazanie),
              "instruction text in the explanation box");
        check(!m_ui.visible(m_kiv, "Prowerka(1)"), "correct/wrong indicator hidden");
        check(m_ui.focused(m_kiv) == "Slowo(0)", "focus starts in the left list");
        check(m_ui.tooltip(m_kiv, "Slowo(0)") == "Посочете елемента в релацията" &&
                  m_ui.tooltip(m_kiv, "Uprawl(0)") == "Натиснете бутон за избор" &&
                  m_ui.tooltip(m_kiv, "Ndapis") == "Извежда резултатите в края на теста" &&
                  m_ui.tooltip(m_kiv, "Prowerka(1)") == "зелено - Вярно; червено - Грешно",
              "tooltips");
        check(m_kiv.background() == rgb(0, 128, 0) && painted(m_kiv, "", 3, 3, rgb(0, 128, 0)),
              "window background 32768");
        shows_models(m_kiv, "start-up");
    }

    void arrow_keys() {
        m_ui.focus(m_kiv, list(0));
        m_ui.key(Key::Down);
        // The hidden id list dum_N must move with the phrase list, or the selected phrase and its
        // item would come apart.
        check(m_kiv.Slowo[0].selected() == 1 && m_kiv.dum_N[0].selected() == 1 && selected(0) == 1,
              "arrow key in a list selects, and the id list follows");
        m_ui.key(Key::Up);
        check(selected(0) == 0 && m_kiv.dum_N[0].selected() == 0, "and back up");
    }

    // Whether the picture box shows the made-up picture from its top-left
    // corner, unscaled.
    bool shows_picture(const toolkit::Window& window, const std::string& box) {
        return painted(window, box, 0, 0, colour_of(test_support::corner_pixel)) &&
               painted(window, box, 7, 3, colour_of(test_support::gradient_pixel(7, 3)));
    }

    bool pictures_open() {
        const run::Kiv_Graphika* pictures = m_kiv.pictures_window();
        return pictures != nullptr && m_ui.is_open(*pictures);
    }

    void pictures() {
        const int item = test_support::picture_item;
        // The item after picture_item is the one this step takes as having no picture.
        const int without = row_showing(0, phrase(0, item + 1));
        m_ui.click_row(m_kiv, list(0), without);
        m_ui.click(m_kiv, "Grafika(0)");
        check(without >= 0 && !pictures_open(),
              "a click on the picture area opens nothing for an item without a picture");

        const int with = row_showing(0, phrase(0, item));
        m_ui.click_row(m_kiv, list(0), with);
        check(with >= 0 && shows_picture(m_kiv, "Grafika(0)"),
              "picture area: the item's picture unscaled from the top-left");
        m_ui.click(m_kiv, "Grafika(0)");
        check(pictures_open(), "a click on the picture area opens the pictures window");
        const run::Kiv_Graphika* pictures = m_kiv.pictures_window();
        if (pictures == nullptr)
            return;
        check(shows_picture(*pictures, "Graphika(0)"),
              "the enlarged view shows the picture from its corner");
        shows_models(*pictures, "pictures window open");
        at(Moment::PicturesOpen);

        // Row 2 is any right phrase; only left selections change the picture.
        m_ui.click_row(m_kiv, list(1), 2);
        check(pictures_open(), "selecting a right phrase leaves the enlarged view open");
        // Any left row other than the picture item's, so the selection really changes.
        m_ui.click_row(m_kiv, list(0), with == 0 ? 1 : 0);
        check(!pictures_open(), "selecting a left phrase hides it");

        m_ui.click_row(m_kiv, list(0), with);
        m_ui.click(m_kiv, "Grafika(0)");
        check(pictures_open(), "a click opens it again");
        m_ui.close_box(*m_kiv.pictures_window());
        check(!pictures_open() && !m_ui.program_ended(),
              "its close box closes the pictures window, not the program");
        m_ui.click(m_kiv, "Grafika(0)");
        check(pictures_open() && shows_picture(*m_kiv.pictures_window(), "Graphika(0)"),
              "the next click opens the pictures window again, with the picture");
        shows_models(m_kiv, "after the pictures window");
    }

    // Presses a button as the learner does: "Оцени" follows the counts as
    // they stand when a button is pressed, not as the press leaves them.
    void press(int index, bool by_key = false) {
        check(m_ui.enabled(m_kiv, button(index)), m_ui.text(m_kiv, button(index)) + " usable");
        // Read before the press: "Оцени" is usable when lines are at least three times the right
        // phrases left. With 18 lines and 7 right phrases, 18 < 21 keeps it disabled.
        const bool evaluable = count(2) >= 3 * count(1);
        if (by_key) {
            m_ui.focus(m_kiv, button(index));
            m_ui.key(index == 0 ? Key::Space : Key::Enter);
        } else {
            m_ui.click(m_kiv, button(index));
        }
        // Only "Избрах" and "Върни" re-read the counts this way; "Оцени" and "Обясни" are not
        // checked here.
        if (index < 2)
            check(m_ui.enabled(m_kiv, button(2)) == evaluable,
                  "\"Оцени\" usable exactly when the lines were at least three times the right "
                  "phrases as the press began");
    }

    void record(int left_item, int right_item, bool by_key = false) {
        const int lines = count(2);
        const std::string pair = "(" + number(left_item) + ", " + number(right_item) + ")";
        // Left then right: each phrase is found by its text, clicked and checked before "Избрах"
        // is pressed.
        for (const auto& [side, item] : {std::pair{0, left_item}, std::pair{1, right_item}}) {
            const int row = row_showing(side, phrase(side, item));
            check(row >= 0, "phrase of item " + number(item) + " offered on side " + number(side));
            m_ui.click_row(m_kiv, list(side), row);
            check(selected(side) == row, "the clicked row is selected");
            shows_models(m_kiv, "picked for " + pair);
        }
        press(0, by_key);
        // m_lines mirrors the answer list, so a recorded line always goes at its end.
        m_lines.push_back({left_item, right_item});

        check(count(2) == lines + 1 && rows(2).back() == line_text(m_lines.back()),
              std::string(by_key ? "Space on the focused" : "a click on") + " \"Избрах\" records " +
                  pair + " as an answer line");
        check(row_showing(0, phrase(0, left_item)) < 0 &&
                  row_showing(1, phrase(1, right_item)) < 0 && selected(0) == -1 &&
                  selected(1) == -1,
              "both phrases leave their lists, nothing selected");
        // The counter is the smaller of the two phrase lists: 25 items with 4 lines recorded show
        // "Остават: 21".
        check(remaining_text() == "Остават: " + number(std::min(count(0), count(1))),
              "the counter shows what remains");
        shows_models(m_kiv, "recorded " + pair);
    }

    void withdraw(int line) {
        m_ui.click_row(m_kiv, list(2), line);
        check(selected(2) == line, "the clicked answer line is selected");
        // Selecting a line clears the instruction text.
        check(explanation().empty(), "selecting a line clears the explanation box");
        shows_models(m_kiv, "line selected");

        const auto before = rows(2);
        const bool last = line == count(2) - 1;
        const std::string successor = before[static_cast<std::size_t>(last ? line - 1 : line + 1)];
        const Line withdrawn = m_lines[static_cast<std::size_t>(line)];
        // Taken before the press, since withdrawal returns one phrase to each list and the counter
        // then shows one more.
        const int remaining = std::min(count(0), count(1));
        press(1, m_plan.withdraw_by_key);
        m_lines.erase(m_lines.begin() + line);

        const auto left = rows(0);
        const auto right = rows(1);
        check(count(2) == static_cast<int>(before.size()) - 1 &&
                  row_showing(0, phrase(0, withdrawn.left)) >= 0 &&
                  row_showing(1, phrase(1, withdrawn.right)) >= 0 && sorted(left) &&
                  sorted(right) && left == m_kiv.Slowo[0].entries() &&
                  right == m_kiv.Slowo[1].entries(),
              std::string(m_plan.withdraw_by_key ? "Enter on the focused" : "a click on") +
                  " \"Върни\" puts both phrases back in their sorted places");
        const int now = selected(2);
        check(now == (last ? line - 1 : line) && now >= 0 &&
                  rows(2)[static_cast<std::size_t>(now)] == successor,
              "the line that took its place is selected, or the new last line");
        check(remaining_text() == "Остават: " + number(remaining + 1), "counter after withdrawal");
        shows_models(m_kiv, "withdrawn");
        // The same pair is recorded again, now at the end of the answer list, so every plan still
        // ends with 25 lines and the same grade.
        record(withdrawn.left, withdrawn.right);
    }

    void answer() {
        const int n = m_kiv.content().Danni[0].count();
        for (int k = 1; k <= n; ++k) {
            // Only the first record uses Space on the focused button; the rest are clicks.
            record(k, partner(k), k == 1);
            // Withdrawal re-records, so the count is back at withdraw_after and the check fires
            // once.
            if (count(2) == m_plan.withdraw_after)
                withdraw(m_plan.withdraw_line);
            if (count(2) == 19) {
                // 18 lines and 7 right phrases when the press began: not yet.
                check(!m_ui.enabled(m_kiv, button(2)), "\"Оцени\" not usable at 19 lines");
                m_ui.click(m_kiv, button(2));
                // Six items remain on each side: 25 less the 19 recorded.
                check(count(2) == 19 && remaining_text() == "Остават: 6",
                      "a click on the disabled \"Оцени\" does nothing");
                // Any enabled button re-reads the counts; with nothing
                // selected "Избрах" records nothing.
                press(0);
                // This press began with 19 lines and 6 right phrases, 19 ≥ 18, so "Оцени" is now
                // enabled.
                check(count(2) == 19 && m_ui.enabled(m_kiv, button(2)),
                      "\"Избрах\" with nothing selected records nothing and re-reads the counts");
                shows_models(m_kiv, "19 lines");
            }
        }
        check(count(0) == 0 && count(1) == 0 && count(2) == 25 &&
                  rows(2) == m_kiv.Slowo[2].entries(),
              "all 25 pairs recorded, phrase lists empty");
        check(remaining_text() == "Остават: 0" && m_ui.enabled(m_kiv, button(2)),
              "counter 0, \"Оцени\" enabled");
    }

    void indicator_shows(bool correct, const std::string& when) {
        const Colour colour = correct ? green : red;
        check(m_ui.visible(m_kiv, "Prowerka(1)") &&
                  m_ui.text(m_kiv, "Prowerka(1)") == (correct ? "ДА" : "НЕ"),
              when + ": the indicator says " + (correct ? "\"ДА\"" : "\"НЕ\""));
        // Inside the frame, beside the centred text: the face the learner sees.
        check(m_ui.background(m_kiv, "Prowerka(1)") == colour &&
                  painted(m_kiv, "Prowerka(1)", 4, 4, colour) &&
                  painted(m_kiv, "Prowerka(1)", -5, -5, colour),
              when + ": the indicator is painted " + (correct ? "green" : "red"));
    }

    void evaluate() {
        check(!m_ui.visible(m_kiv, "Prowerka(1)"), "no indicator before the evaluation");
        m_ui.click(m_kiv, button(2));
        int correct = 0;
        for (const Line& l : m_lines)
            correct += l.left == l.right ? 1 : 0;
        // Every plan crosses six items, so 19 of 25 lines are right: 19 / 25 is 76%.
        check(correct == 19 && remaining_text() == "Верни: 76%",
              "25 pairs with 19 right give \"Верни: 76%\"");
        check(!m_ui.enabled(m_kiv, button(0)) && !m_ui.enabled(m_kiv, button(1)) &&
                  !m_ui.enabled(m_kiv, button(2)) && m_ui.enabled(m_kiv, button(3)),
              "answering ends: \"Избрах\", \"Върни\", \"Оцени\" disabled, \"Обясни\" not");
        check(selected(2) == 0 && explanation().empty(),
              "review opens on line 0 with an empty explanation box");
        indicator_shows(m_lines.front().left == m_lines.front().right, "line 0");
        shows_models(m_kiv, "evaluated");
    }

    void review() {
        // Every line, clicked in turn: the indicator says whether it is right.
        for (int r = 0; r < count(2); ++r) {
            m_ui.click_row(m_kiv, list(2), r);
            const Line& l = m_lines[static_cast<std::size_t>(r)];
            check(selected(2) == r && explanation().empty(),
                  "line " + number(r) + " selected, the explanation box empty");
            indicator_shows(l.left == l.right, "line " + number(r));
            shows_models(m_kiv, "review of line " + number(r));
        }

        // A wrong line explained: the sentence names the true partner.
        const int left_item = m_plan.crossed.front().front();
        const int chosen = partner(left_item);
        const int wrong = row_showing(2, line_text({left_item, chosen}));
        check(wrong >= 0, "the wrong line is in the answer list");
        m_ui.click_row(m_kiv, list(2), wrong);
        indicator_shows(false, "the wrong line");
        press(3);
        // An empty first line, then the left phrase with its true partner,
        // each in double quotes, whatever the learner paired it with.
        const std::string sentence = explanation();
        // Since the true partner of left item k is right item k, the sentence must quote phrase(1,
        // left_item), and must not quote the phrase the learner chose.
        check(sentence == "\n\"" + phrase(0, left_item) + "\" е във връзка с \"" +
                              phrase(1, left_item) + "\"" &&
                  sentence.find('"' + phrase(1, chosen) + '"') == std::string::npos,
              "\"Обясни\" names the right phrase of the line's left phrase");
        indicator_shows(false, "explained");
        check(!m_ui.enabled(m_kiv, button(2)) && m_ui.enabled(m_kiv, button(3)) &&
                  remaining_text() == "Верни: 76%",
              "the explanation leaves the result and the buttons");
        shows_models(m_kiv, "explained");
    }

    int size_row(const appearance::Cwiat& dialog, const std::string& size) {
        const auto sizes = m_ui.rows(dialog, "List_font(1)");
        const auto at = std::find(sizes.begin(), sizes.end(), size);
        // -1 when the size is not offered.
        return at == sizes.end() ? -1 : static_cast<int>(at - sizes.begin());
    }

    void dialog() {
        m_ui.menu(m_kiv, "Color");
        appearance::Cwiat* cwiat = m_kiv.dialog();
        check(cwiat && m_ui.is_open(*cwiat) && m_ui.title(*cwiat) == dialog_title,
              "\"Color\" opens the colour dialog");
        m_ui.menu(m_kiv, "Color");
        // The pointer must stay the same: a second "Color" keeps the open dialog instead of
        // replacing it.
        check(m_kiv.dialog() == cwiat && m_ui.open_windows_titled(dialog_title) == 1,
              "\"Color\" again opens no second dialog");
        // The checks above run before this, so a missing dialog is reported and not dereferenced.
        if (!cwiat)
            return;
        const appearance::Cwiat& d = *cwiat;
        const auto& cweta = m_kiv.Cweta[0];
        at(Moment::DialogOpen);
        shows_models(d, "dialog opened");

        check(m_ui.menu_captions(d) == std::vector<std::string>{"Запис", "Отказ"},
              "dialog menu: Запис, Отказ");
        check(m_ui.slider_value(d, "Slider1(0)") == 128 &&
                  m_ui.slider_value(d, "Slider1(1)") == 0 &&
                  m_ui.slider_value(d, "Slider1(2)") == 0,
              "sliders at 128, 0, 0");
        check(m_ui.checked(d, "Option1(0)") && !m_ui.checked(d, "Option1(1)") &&
                  !m_ui.checked(d, "Option1(2)"),
              "\"Цвят форма\" is the chosen target at opening");
        check(m_ui.background(d, "Option1(0)") == rgb(128, 0, 0) &&
                  m_ui.background(d, "Option1(1)") == white &&
                  m_ui.background(d, "Option1(2)") == rgb(8, 0, 0) &&
                  painted(d, "picColor", 4, 4, rgb(128, 0, 0)),
              "swatches of the three targets and the mixed colour");
        check(m_ui.text(d, "Label_ST(0)") == "R" && m_ui.text(d, "Label_ST(1)") == "G" &&
                  m_ui.text(d, "Label_ST(2)") == "B" && m_ui.text(d, "Label_Cv(3)") == "Цвят",
              "value labels and code line as designed");
        const int twelve = m_ui.selected_row(d, "List_font(1)");
        check(twelve >= 0 && twelve == size_row(d, "12"), "size 12 chosen");
        check(m_ui.tooltip(d, "Slider1(0)") == "Промяна на стойн остта на червената съставка ",
              "dialog tooltips");
        const auto& fonts = m_kiv.screen_fonts();
        std::vector<std::string> families;
        // Sorted so that a family listed twice shows up as adjacent equal names.
        for (int i = 0; i < fonts.count(); ++i)
            families.push_back(fonts.name(i));
        std::sort(families.begin(), families.end());
        check(!families.empty() &&
                  std::adjacent_find(families.begin(), families.end()) == families.end() &&
                  std::none_of(families.begin(), families.end(),
                               [](const std::string& f) { return f.empty() || f[0] == '@'; }),
              "screen fonts: every installed family once");

        m_ui.click(d, "Option1(1)");
        check(m_ui.checked(d, "Option1(1)") && !m_ui.checked(d, "Option1(0)") &&
                  m_ui.slider_value(d, "Slider1(0)") == 255 &&
                  m_ui.slider_value(d, "Slider1(1)") == 255 &&
                  m_ui.slider_value(d, "Slider1(2)") == 255 &&
                  m_ui.text(d, "Label_ST(0)") == "255" &&
                  m_ui.text(d, "Label_Cv(3)").ends_with(" 16777215 /HFFFFFF"),
              "\"Фон текст\" moves the sliders to its white");
        m_ui.click(d, "Option1(0)");
        check(m_ui.checked(d, "Option1(0)") && painted(d, "", 2, 2, rgb(128, 0, 0)) &&
                  m_ui.text(d, "Label_Cv(3)").ends_with(" 128 /H80"),
              "back to \"Цвят форма\": the dialog shows the window colour");

        m_ui.slide(d, "Slider1(0)", 255);
        // The slider writes straight into the appearance list Cweta[0], but the main window keeps
        // its colour until "Запис".
        check(m_ui.slider_value(d, "Slider1(0)") == 255 && cweta.text(3) == "255" &&
                  cweta.text(4) == "255" && m_ui.text(d, "Label_ST(0)") == "255" &&
                  painted(d, "", 2, 2, red),
              "moving the red slider mixes pure red and writes it into the appearance list");
        check(m_kiv.background() == rgb(0, 128, 0) && painted(m_kiv, "", 3, 3, rgb(0, 128, 0)),
              "the main window waits for \"Запис\"");

        const int fourteen = size_row(d, "14");
        m_ui.click_row(d, "List_font(1)", fourteen);
        check(fourteen >= 0 && cweta.text(2) == "14", "size 14 goes into the appearance list");
        shows_models(d, "red and 14 chosen");
        at(Moment::SizeChosen);

        m_ui.menu(d, "Запис");
        check(!m_kiv.dialog() && m_ui.open_windows_titled(dialog_title) == 0,
              "\"Запис\" closes the dialog");
        check(m_kiv.background() == red && painted(m_kiv, "", 3, 3, red),
              "\"Запис\" repaints the main window red");
        check(m_ui.background(m_kiv, "Slowo(2)") == white &&
                  m_ui.background(m_kiv, "Prowerka(0)") == white,
              "lists and explanation box take the text background");
        shows_models(m_kiv, "after \"Запис\"");
        at(Moment::AfterZapis);

        // "Отказ" applies nothing; the next opening shows the moved value.
        m_ui.menu(m_kiv, "Color");
        cwiat = m_kiv.dialog();
        if (cwiat) {
            m_ui.slide(*cwiat, "Slider1(1)", 200);
            m_ui.menu(*cwiat, "Отказ");
        }
        // The green slider's 200 stays in the appearance list even though "Отказ" applied nothing
        // to the window.
        check(cwiat && !m_kiv.dialog() && m_ui.open_windows_titled(dialog_title) == 0 &&
                  m_kiv.background() == red && cweta.text(5) == "200" &&
                  painted(m_kiv, "", 3, 3, red),
              "\"Отказ\" closes without applying; the list keeps the move");
    }

    void ending() {
        m_ui.menu(m_kiv, "Color");
        appearance::Cwiat* cwiat = m_kiv.dialog();
        if (cwiat)
            m_ui.close_box(*cwiat);
        check(cwiat && !m_kiv.dialog() && m_ui.open_windows_titled(dialog_title) == 0 &&
                  !m_ui.program_ended(),
              "the dialog's close box closes the dialog only");
        m_ui.menu(m_kiv, "Color");
        m_ui.program_ended();
        m_ui.menu(m_kiv, "Exit");
        // The dialog, opened again just before, is still open when "Exit" is chosen.
        check(m_ui.program_ended(), "\"Exit\" ends the program at once, also with the dialog open");
        m_ui.close_box(m_kiv);
        check(m_ui.program_ended(), "the close box ends the program");
    }

    run::Kiv& m_kiv;
    LearnerDriver& m_ui;
    // Both are held by reference and must outlive the Story; run_whole_test_story keeps them alive
    // for the whole run.
    const StoryPlan& m_plan;
    const FrontEndChecks& m_front_end;
    // The answer lines as the learner recorded them, in answer-list order, including a re-recorded
    // line at its new place.
    std::vector<Line> m_lines;
};

} // namespace

void run_whole_test_story(run::Kiv& kiv, LearnerDriver& ui, const StoryPlan& plan,
                          const FrontEndChecks& front_end) {
    Story(kiv, ui, plan, front_end).run();
}

} // namespace kiv::story
