/*
 * Drives Kiv's results handling as a learner would, through a front end's LearnerDriver, across
 * many starts: the name window, a graded attempt, attempts left unfinished by Exit, by the close
 * box or by a logoff, a logoff that is refused, a missing results folder and a read-only one.
 * Story holds the front end, its driver, the work folder and the outbox path, read once. Each
 * scenario writes the test file naming its results folder, starts Kiv with start_as, which types a
 * name and class, records lines by clicking rows, and then counts and reads the record files on
 * disk. run() calls the scenarios in a fixed order, and each one counts the outbox before it
 * starts, so files left there by earlier starts do not upset its numbers.
 */
#include "story/results_story.h"

#include "content/files/file_access.h"
#include "results/deliver.h"
#include "results/interaction.h"
#include "results/record_reader.h"
#include "support/scratch_folder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::story {

// Named, not anonymous: the story's sources share one unity build.
namespace results_story {

namespace fs = std::filesystem;

using Pair = std::pair<std::string, std::string>;

// name_window compares the name window's title with this text, and after Esc counts the windows
// still open under it.
const std::string name_window_title = "Kiv: кой решава теста";
// Where a record that did not reach its folder is said to be kept.
const std::string outbox_words = "запазен на този компютър";

// Only regular files are counted, and with the error_code a missing or unreadable folder counts 0
// instead of throwing.
std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

// Only .json files are taken, sorted so repeated calls list them in the same order; a missing
// folder gives an empty list.
std::vector<fs::path> records_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A file that cannot be read gives a default Record, so the callers' field checks fail instead of
// the story throwing.
results::Record read_back(const fs::path& path) {
    return results::read_record(test_support::file_bytes(path)).record.value_or(results::Record{});
}

// What was heard, for a failure's message.
std::string said(const std::vector<std::string>& spoken) {
    std::string out;
    for (const std::string& s : spoken)
        out += (out.empty() ? "" : " | ") + s;
    return " (heard \"" + out + "\")";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Story {
public:
    Story(ResultsFrontEnd& front_end, const fs::path& work)
        : m_fe(front_end), m_ui(front_end.ui()), m_work(work), m_outbox(results::default_outbox()) {
    }

    // name_window must run first, since it checks that the results folder is still empty;
    // missing_folder's folder is left uncreated until that scenario makes it. The records of both
    // folders are returned together.
    std::vector<fs::path> run() {
        const fs::path out = m_work / "stolitsi-results";
        fs::create_directories(out);
        const fs::path test = write_test("stolitsi-results");
        name_window(test, out);
        graded(test, out);
        unfinished(test, out);
        cancelled_logoff(test, out);
        missing_folder();
        read_only_folder();
        std::vector<fs::path> all = records_in(out);
        for (const fs::path& p : records_in(m_work / "stolitsi-later"))
            all.push_back(p);
        return all;
    }

    // The next start once a read-only folder is writable again: the record
    // waiting for it is moved there.
    void moved(const fs::path& folder) {
        // The test file is rewritten to name the given folder. waiting > 0 makes sure something
        // was there to move, and the move must leave exactly one record in the folder and one
        // fewer in the outbox.
        const fs::path test = write_test(content::files::path_to_utf8(folder));
        const std::size_t waiting = files_in(m_outbox);
        start_and_leave(test);
        check(waiting > 0 && records_in(folder).size() == 1 && files_in(m_outbox) == waiting - 1,
              "once the folder is writable the next start moves the record there");
    }

private:
    void check(bool ok, const std::string& what) { m_ui.check(ok, what); }

    // Three pairs, the learner's name and class asked, the records' folder
    // as the file names it: relative to the file, or absolute.
    fs::path write_test(const std::string& folder) {
        // Every scenario rewrites this same file. The folder goes into a TOML literal string in
        // single quotes, so backslashes in a Windows path are taken as they are.
        const fs::path path = m_work / "stolitsi.toml";
        test_support::put_file(path, "title = \"Столици\"\n"
                                     "[[pair]]\nleft = \"България\"\nright = \"София\"\n"
                                     "[[pair]]\nleft = \"Гърция\"\nright = \"Атина\"\n"
                                     "[[pair]]\nleft = \"Сърбия\"\nright = \"Белград\"\n"
                                     "[results]\nfolder = '" +
                                         folder + "'\nask = [\"name\", \"class\"]\n");
        return path;
    }

    // What the program had a screen reader speak since the last call; a
    // skip, said once, where the front end cannot hear it.
    std::optional<std::vector<std::string>> heard() {
        // m_said_unheard lets this Story report the skip once, however many times heard() is
        // called.
        auto spoken = m_ui.spoken();
        if (!spoken && !m_said_unheard) {
            m_said_unheard = true;
            m_ui.skip("what a screen reader is made to speak: this front end cannot hear it here");
        }
        return spoken;
    }

    // The name and the class typed, Tab between them, then Enter or Esc.
    void enter_learner(const toolkit::Window& w, const std::string& name, const std::string& group,
                       Key last) {
        m_ui.type(name);
        m_ui.key(Key::Tab);
        // The focus is checked after Tab, so the class is known to go to the class box and not
        // into the name box.
        check(m_ui.focused(w) == "Klas", "Tab goes from the name box to the class box");
        m_ui.type(group);
        m_ui.key(last);
    }

    // Starts Kiv and enters the learner; true when the test's window opened.
    bool start_as(const fs::path& test, const std::string& name, const std::string& group) {
        // The callback is handed the name window while the start is still waiting on it; Enter
        // there should open the test.
        const bool started = m_fe.start(
            test, [&](const toolkit::Window& w) { enter_learner(w, name, group, Key::Enter); });
        check(started, "Enter in the name window starts the test for " + name);
        // Whatever the start made the screen reader say is drained here, so the next heard()
        // returns only what follows.
        heard();
        return started;
    }

    // A start whose learner leaves at the name window: the outbox's records
    // are sent all the same.
    void start_and_leave(const fs::path& test) {
        // Esc ends Kiv at the name window, yet this start still gives the outbox a chance to be
        // sent, which moved() and the folder scenarios rely on.
        const bool started =
            m_fe.start(test, [&](const toolkit::Window&) { m_ui.key(Key::Escape); });
        check(!started, "Esc in the name window ends Kiv");
        m_fe.finish();
    }

    // Finds the phrase's row in Slowo(side) and returns that list's name ("Slowo(1)" for side 1);
    // row is -1 and the check fails when the phrase is not offered.
    std::string row_text(int side, const std::string& text, int& row) {
        const std::string list = "Slowo(" + std::to_string(side) + ")";
        const auto rows = m_ui.rows(m_fe.kiv(), list);
        const auto at = std::find(rows.begin(), rows.end(), text);
        row = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
        check(row >= 0, "\"" + text + "\" is offered in " + list);
        return list;
    }

    // For each pair: the left row, then the right row, then "Избрах" (Uprawl(0)). A phrase that is
    // not found skips only its own click, and the button is pressed anyway.
    void record_lines(const std::vector<Pair>& lines) {
        run::Kiv& kiv = m_fe.kiv();
        for (const auto& [left, right] : lines) {
            int row = -1;
            const std::string l = row_text(0, left, row);
            if (row >= 0)
                m_ui.click_row(kiv, l, row);
            const std::string r = row_text(1, right, row);
            if (row >= 0)
                m_ui.click_row(kiv, r, row);
            m_ui.click(kiv, "Uprawl(0)");
        }
    }

    // "Оцени" after "Избрах" with nothing chosen, which re-reads the counts;
    // the grade shown once the record is kept.
    std::string grade() {
        run::Kiv& kiv = m_fe.kiv();
        m_ui.click(kiv, "Uprawl(0)");
        check(m_ui.enabled(kiv, "Uprawl(2)"), "\"Оцени\" usable with every pair recorded");
        // Speech is drained before "Оцени", so the graded scenarios hear only what grading says.
        heard();
        m_ui.click(kiv, "Uprawl(2)");
        // The grade appears only after the record is kept, which may come later than the click, so
        // the caption is polled until it starts with "Верни: ".
        const bool shown =
            m_fe.run_until([&] { return m_ui.text(kiv, "Ndapis").rfind("Верни: ", 0) == 0; });
        check(shown, "the grade shows once the record is kept");
        return m_ui.text(kiv, "Ndapis");
    }

    std::string explanation() { return m_ui.text(m_fe.kiv(), "Prowerka(0)"); }

    // Both starts here end at the name window, and the callback runs every check while that window
    // is open.
    void name_window(const fs::path& test, const fs::path& out) {
        // A blank name is refused in the window, which stays; the close box
        // then ends Kiv.
        bool shown = false;
        const bool started = m_fe.start(test, [&](const toolkit::Window& w) {
            shown = m_ui.is_open(w);
            check(shown && m_ui.title(w) == name_window_title,
                  "the name window shows before the test, titled \"" + name_window_title + "\"");
            check(m_ui.focused(w) == "Ime", "the name box has the focus as the window shows");
            check(m_ui.accessible_name(w, "Ime") == "Име и фамилия",
                  "the name box is named for a screen reader: \"" + m_ui.accessible_name(w, "Ime") +
                      "\"");
            check(contains(m_ui.text(w, "Kade"), "stolitsi-results"),
                  "the window says where the result will go: " + m_ui.text(w, "Kade"));
            heard();
            // A name of spaces only counts as blank.
            m_ui.type("   ");
            m_ui.key(Key::Enter);
            const std::string note = m_ui.text(w, "Zabelezka");
            check(contains(note, "„Име“ е празно") && m_ui.is_open(w),
                  "a blank name is said in the window, which stays open: " + note);
            if (const auto spoken = heard())
                check(spoken->size() == 1 && (*spoken)[0] == note,
                      "and spoken at once to a screen reader" + said(*spoken));
            m_ui.close_box(w);
        });
        // shown is set inside the callback, so this also fails when the name window never
        // appeared.
        check(shown && !started, "the name window's close box ends Kiv");
        m_fe.finish();

        // Esc after typing a name and a class.
        const bool escaped = m_fe.start(
            test, [&](const toolkit::Window& w) { enter_learner(w, "Мария", "7а", Key::Escape); });
        check(!escaped && m_ui.open_windows_titled(name_window_title) == 0,
              "Esc in the name window ends Kiv, the window gone");
        m_fe.finish();
        check(records_in(out).empty(), "nothing is written when Kiv ends at the name window");
    }

    void graded(const fs::path& test, const fs::path& out) {
        // The spaces around the name test the trimming checked below.
        if (!start_as(test, "  Мария Петрова ", "7а")) {
            m_fe.finish();
            return;
        }
        // Two lines wrong: one of three right.
        record_lines({{"България", "София"}, {"Гърция", "Белград"}, {"Сърбия", "Атина"}});
        const std::string shown = grade();
        check(shown == "Верни: 33%", "one of three right gives \"Верни: 33%\": " + shown);
        if (const auto spoken = heard())
            check(spoken->size() == 1 && (*spoken)[0] == shown,
                  "the grade alone is spoken when the record reached its folder" + said(*spoken));
        check(!contains(explanation(), "Резултатът"),
              "nothing is said of the record when it reached its folder");
        const auto files = records_in(out);
        check(files.size() == 1, "one record in the folder");
        if (files.size() == 1) {
            const std::string file = content::files::path_to_utf8(files.front().filename());
            check(contains(file, "Мария_Петрова"),
                  "the record's file name carries the learner's name: " + file);
            const results::Record record = read_back(files.front());
            check(record.learner == "Мария Петрова" && record.group == "7а",
                  "the record names the learner, trimmed, and the class: " + record.learner);
            check(record.completion && record.response.size() == 3,
                  "the record holds the three lines of a finished attempt");
            check(record.test_sha256 == m_fe.test_sha256(), "the record names this test");
            const auto& test_content = m_fe.content();
            // The stored response is graded again with the front end's content, and must give the
            // same percent and exactly one right line.
            const content::Grade again = results::grade_response(
                test_content, results::interaction_of(test_content), record.response);
            check("Верни: " + std::to_string(again.percent) + "%" == shown &&
                      again.right_lines == 1,
                  "the record grades again to the grade shown");
        }
        check(m_fe.ends_after([&] { m_ui.menu(m_fe.kiv(), "Exit"); }),
              "\"Exit\" after the grade ends Kiv");
        check(m_fe.told().empty(), "nothing is told as Kiv ends");
        m_fe.finish();
        check(records_in(out).size() == 1, "leaving after the grade writes nothing more");
    }

    void unfinished(const fs::path& test, const fs::path& out) {
        // Each way gets a fresh start. expected begins from the records already in the folder,
        // graded's one among them, and grows by one for each attempt kept.
        const std::pair<std::string, std::function<void()>> ways[] = {
            {"\"Exit\"", [&] { m_ui.menu(m_fe.kiv(), "Exit"); }},
            {"the close box", [&] { m_ui.close_box(m_fe.kiv()); }},
        };
        std::size_t expected = records_in(out).size();
        for (const auto& [way, leave] : ways) {
            if (!start_as(test, "Иван", "7б")) {
                m_fe.finish();
                continue;
            }
            record_lines({{"България", "Атина"}});
            check(m_fe.ends_after(leave),
                  way + " before the grade ends Kiv once the record is kept");
            m_fe.finish();
            ++expected;
            check(records_in(out).size() == expected,
                  way + " before the grade keeps the unfinished attempt");
        }
        // One for each of the two ways above; the logoff adds a third only when the front end can
        // ask the session's end.
        int unfinished = 2;
        // Logging off: the record is on disk by the time the program
        // answers, for the system may end it then.
        if (start_as(test, "Иван", "7б")) {
            record_lines({{"България", "Атина"}});
            // nullopt means this front end cannot ask; otherwise the answer tells whether Kiv lets
            // the session end, and the record must already be on disk by then.
            const std::optional<bool> allowed = m_fe.end_session();
            if (!allowed) {
                m_ui.skip("the session's end: this front end cannot ask it here");
            } else {
                check(*allowed, "Kiv lets the session end");
                ++expected;
                ++unfinished;
                check(records_in(out).size() == expected,
                      "the unfinished attempt is kept before Kiv answers that the session "
                      "may end");
            }
            m_fe.finish();
            check(records_in(out).size() == expected,
                  "the program's end after the session's writes nothing more");
        } else {
            m_fe.finish();
        }
        // Only Иван's unfinished records holding one line are counted, so other learners' records
        // in the same folder do not matter.
        int found = 0;
        for (const fs::path& file : records_in(out)) {
            const results::Record record = read_back(file);
            if (record.learner == "Иван" && record.group == "7б" && !record.completion &&
                record.response.size() == 1)
                ++found;
        }
        check(found == unfinished, "each unfinished record holds the one line recorded");
    }

    // A logoff another program refuses: Kiv kept the attempt when asked, the
    // learner goes on, and leaving keeps it again with the line recorded
    // since, as the same attempt, which collect then counts once.
    void cancelled_logoff(const fs::path& test, const fs::path& out) {
        if (!start_as(test, "Калина", "7б")) {
            m_fe.finish();
            return;
        }
        record_lines({{"България", "Атина"}});
        const std::optional<bool> allowed = m_fe.end_session();
        if (!allowed) {
            // Said once already, by unfinished().
            m_fe.finish();
            return;
        }
        // After a refusal the same Kiv goes on, so the next line joins the attempt already kept.
        m_fe.session_goes_on();
        record_lines({{"Гърция", "София"}});
        check(m_fe.ends_after([&] { m_ui.menu(m_fe.kiv(), "Exit"); }),
              "\"Exit\" after a refused logoff ends Kiv once the attempt is kept again");
        m_fe.finish();
        std::vector<results::Record> kept;
        for (const fs::path& file : records_in(out))
            if (results::Record r = read_back(file); r.learner == "Калина")
                kept.push_back(std::move(r));
        // Sorted by response size, so the record kept at the logoff (1 line) comes before the one
        // kept at Exit (2 lines).
        std::sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
            return x.response.size() < y.response.size();
        });
        check(kept.size() == 2 && kept[0].response.size() == 1 && kept[1].response.size() == 2 &&
                  !kept[0].completion && !kept[1].completion,
              "the attempt is kept at the logoff with one line, and at Exit with both");
        check(kept.size() == 2 && !kept[0].registration.empty() &&
                  kept[0].registration == kept[1].registration,
              "both records carry the attempt's one registration");
    }

    // The record kept in the outbox is said once, with the grade, and stays
    // below whatever the review writes in the explanation box.
    void outbox_sentence_stays(const std::string& shown) {
        run::Kiv& kiv = m_fe.kiv();
        // Right after grading, the explanation box holds the outbox sentence, which must begin
        // with the fixed words and name the outbox path.
        const std::string sentence = explanation();
        check(sentence.rfind("Резултатът не стигна до папката", 0) == 0 &&
                  contains(sentence, content::files::path_to_utf8(m_outbox)),
              "the explanation box says where in the outbox the record is kept: " + sentence);
        if (const auto spoken = heard())
            check(spoken->size() == 1 && (*spoken)[0] == shown + ". " + sentence,
                  "the grade and the sentence are spoken once, together" + said(*spoken));
        // Picking an answer line would otherwise empty the explanation box; here the sentence must
        // stay.
        m_ui.click_row(kiv, "Slowo(2)", 1);
        check(explanation() == sentence, "a line of the review leaves the sentence in the box");
        m_ui.click(kiv, "Uprawl(3)");
        const std::string explained = explanation();
        // The driver gives line breaks as "\n", so the explanation starts with one, and a blank
        // line separates it from the sentence kept below.
        check(explained.rfind("\n\"Гърция\" е във връзка с \"Атина\"", 0) == 0 &&
                  explained.ends_with("\n\n" + sentence),
              "\"Обясни\" writes above the sentence, which stays: " + explained);
        m_ui.click_row(kiv, "Slowo(2)", 0);
        check(explanation() == sentence, "the next line shows the sentence alone again");
        if (const auto spoken = heard()) {
            // After the review, no utterance may repeat the outbox words.
            const bool again = std::any_of(spoken->begin(), spoken->end(), [&](const auto& s) {
                return contains(s, outbox_words);
            });
            check(!again, "the review does not speak the sentence again" + said(*spoken));
        }
    }

    // A folder named in the file that is not there: the share may be down.
    void missing_folder() {
        // The folder is written into the test file relative to the file, and stays missing until
        // the end of this scenario.
        const fs::path later = m_work / "stolitsi-later";
        const fs::path test = write_test("stolitsi-later");
        const std::size_t waiting = files_in(m_outbox);
        if (start_as(test, "Петя", "7в")) {
            record_lines({{"България", "София"}, {"Гърция", "Белград"}, {"Сърбия", "Атина"}});
            const std::string shown = grade();
            // The graded record goes to the outbox at once, while Kiv is still open.
            check(files_in(m_outbox) == waiting + 1,
                  "the graded record waits in the outbox when its folder is missing");
            outbox_sentence_stays(shown);
            check(m_fe.ends_after([&] { m_ui.menu(m_fe.kiv(), "Exit"); }),
                  "\"Exit\" after the grade ends Kiv");
            check(m_fe.told().empty(), "nothing more is told as Kiv ends");
        }
        m_fe.finish();
        // A second attempt left before grading: the note told as Kiv ends must name the outbox.
        if (start_as(test, "Петя", "7в")) {
            check(m_fe.ends_after([&] { m_ui.menu(m_fe.kiv(), "Exit"); }),
                  "\"Exit\" before the grade ends Kiv once the record is kept");
            const auto told = m_fe.told();
            check(told.size() == 1 && contains(told.front(), outbox_words) &&
                      contains(told.front(), content::files::path_to_utf8(m_outbox)),
                  "the learner is told where the unfinished record is kept: " +
                      (told.empty() ? std::string() : told.front()));
        }
        m_fe.finish();
        check(files_in(m_outbox) == waiting + 2, "both records wait in the outbox");
        check(!fs::exists(later), "Kiv never makes the results folder");

        // The folder is back: the next start moves the records first.
        fs::create_directories(later);
        start_and_leave(test);
        check(records_in(later).size() == 2 && files_in(m_outbox) == waiting,
              "the next start moves the waiting records to their folder");
    }

    void read_only_folder() {
        // The front end gives an empty folder, with why_not, when it cannot make one read-only
        // here; release, when present, makes it writable again.
        const ReadOnlyFolder locked = m_fe.read_only_folder(m_work);
        if (locked.folder.empty()) {
            m_ui.skip("a read-only results folder: " + locked.why_not);
            return;
        }
        const fs::path test = write_test(content::files::path_to_utf8(locked.folder));
        const std::size_t waiting = files_in(m_outbox);
        if (start_as(test, "Стефан", "7г")) {
            record_lines({{"Гърция", "Атина"}});
            check(m_fe.ends_after([&] { m_ui.close_box(m_fe.kiv()); }),
                  "the close box ends Kiv once the record is kept");
            const auto told = m_fe.told();
            check(told.size() == 1 && contains(told.front(), outbox_words),
                  "the learner is told the read-only folder's record is kept here: " +
                      (told.empty() ? std::string() : told.front()));
        }
        m_fe.finish();
        check(files_in(m_outbox) == waiting + 1 && records_in(locked.folder).empty(),
              "a read-only folder sends the record to the outbox");
        start_and_leave(test);
        // While the folder stays read-only, a start must leave the record waiting, not drop it.
        check(files_in(m_outbox) == waiting + 1,
              "a start while the folder stays read-only keeps the record waiting");
        // A front end that cannot make it writable again has it done from
        // outside, and proves the move on its next run (moved()).
        if (!locked.release)
            return;
        // The folder is made writable from here and moved() checks the next start; without
        // release, another run checks it through check_moved_on_next_start.
        locked.release();
        moved(locked.folder);
    }

    ResultsFrontEnd& m_fe;
    LearnerDriver& m_ui;
    fs::path m_work;
    fs::path m_outbox;
    // Whether the skip for unheard speech was already reported by this Story.
    bool m_said_unheard = false;
};

} // namespace results_story

// Runs every scenario with a fresh Story and returns the record files left in both results
// folders.
std::vector<std::filesystem::path> run_results_story(ResultsFrontEnd& front_end,
                                                     const std::filesystem::path& work) {
    return results_story::Story(front_end, work).run();
}

void check_moved_on_next_start(ResultsFrontEnd& front_end, const std::filesystem::path& work,
                               const std::filesystem::path& folder) {
    // A fresh Story, so this run reports its own skip for unheard speech; it checks the move of a
    // record left waiting by an earlier run.
    results_story::Story(front_end, work).moved(folder);
}

} // namespace kiv::story
