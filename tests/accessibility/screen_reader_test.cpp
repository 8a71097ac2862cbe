// A whole test taken as a screen-reader user takes it: the real program is
// started, everything is read from the accessibility tree on the bus, every
// step is an accessibility action or a key, and each change the learner must
// hear has to arrive as an event that carries the new text.
//
//   kiv_screen_reader_test <path of kiv>
//
// Needs a display, a session bus and the accessibility bus (see
// scripts/a11y-test.sh). Prints one line per check and ends with
// "N passed, M failed"; exits non-zero on any failure.
#include "bus_client.h"
#include "content/content.h"
#include "support/tally.h"

#include <X11/keysym.h>
#include <atspi/atspi.h>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using kiv::a11y::Event;
using kiv::a11y::EventLog;
using kiv::a11y::Node;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

// How long the program may take to answer one step; a step that takes longer
// has failed, it is not waited for.
constexpr milliseconds step_timeout = 5s;
constexpr milliseconds start_timeout = 20s;

kiv::test_support::Tally tally;

bool check(bool ok, const std::string& what, const std::string& detail = {}) {
    return tally.check(ok, what, detail);
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The program under test, ended when the test ends however it ends.
class Program {
public:
    explicit Program(const std::vector<std::string>& command) {
        std::vector<gchar*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<gchar*>(word.c_str()));
        argv.push_back(nullptr);
        GError* error = nullptr;
        if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                           nullptr, &m_pid, &error)) {
            m_error = error ? error->message : "unknown error";
            if (error)
                g_error_free(error);
            m_pid = 0;
        }
    }
    ~Program() {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0; }
    // Why it did not start.
    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] GPid pid() const { return m_pid; }
    [[nodiscard]] bool running() {
        poll();
        return m_pid > 0 && !m_ended;
    }
    // Waits for the program to end; its exit status, or -1 if it did not end.
    int wait_for_end(milliseconds timeout) {
        kiv::a11y::wait_until([this] { return poll(); }, timeout);
        return m_ended ? m_status : -1;
    }

private:
    bool poll() {
        if (m_pid <= 0 || m_ended)
            return m_ended;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_ended;
    }

    GPid m_pid = 0;
    std::string m_error;
    bool m_ended = false;
    int m_status = 0;
};

// Gives the program's visible window the keyboard focus, as the desktop
// does for the window a learner works in (there is no window manager here).
bool activate_window(GPid pid) {
    const std::string command = "timeout 5 xdotool search --onlyvisible --pid " +
                                std::to_string(pid) + " --name . windowfocus";
    gint status = -1;
    GError* error = nullptr;
    const bool ran = g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, &error);
    if (error)
        g_error_free(error);
    return ran && g_spawn_check_wait_status(status, nullptr);
}

// What the learner reaches in the main window, found as a screen reader
// finds it: by role and name (the result label by its description, its name
// being what it shows).
struct MainWindow {
    Node frame;
    Node left;
    Node right;
    Node answers;
    Node record;
    Node withdraw;
    Node evaluate;
    Node explain;
    Node result;
    Node indicator;
    Node explanation;
    Node exit;
};

// Qt sends the renamed object itself with a name change, not the name: the
// listener reads the name from the event's source as the event arrives,
// which is what a screen reader speaks.
bool tells_name(const Event& e, const std::string& expected) {
    return e.type == "object:property-change:accessible-name" && e.source_role == "label" &&
           (e.payload == expected || (e.payload.empty() && e.source_name == expected));
}

Node item_named(const Node& list, const std::string& name) {
    for (const Node& item : list.children())
        if (item.name() == name)
            return item;
    return {};
}

Node item_at(const Node& list, std::size_t row) {
    const auto items = list.children();
    return row < items.size() ? items[row] : Node{};
}

class ScreenReaderTest {
public:
    explicit ScreenReaderTest(Node app) : m_app(std::move(app)) {}

    void run(Program& program);
    // A learner whose record cannot reach its folder: the sentence that says
    // where it is kept is announced once, with the grade, and stays in the
    // explanation box through the review.
    void run_outbox(Program& program);

private:
    bool find_controls();
    void read_start();
    bool pick(const Node& list, const std::string& phrase);
    bool press(const Node& button, const std::string& caption);
    // The label's name becomes `expected`, and a name-change event carrying
    // it arrived after `mark`.
    void expect_result(const std::string& expected, std::size_t mark, const std::string& after);
    // The indicator's text becomes `expected`, told by a text insertion.
    void expect_indicator(const std::string& expected, std::size_t mark, const std::string& after);
    bool record(int left_item, int right_item, int remaining);
    void withdraw_first_line();
    void review();

    Node m_app;
    MainWindow m_w;
    EventLog m_events;
    const kiv::content::TestContent& m_content = kiv::content::built_in_content();
};

bool ScreenReaderTest::find_controls() {
    // The window on the screen: a name window before it has gone.
    m_w.frame = m_app.find(
        [](const Node& n) { return n.role() == "frame" && n.has_state(ATSPI_STATE_SHOWING); });
    m_w.left = m_w.frame.find("list", "Леви изрази");
    m_w.right = m_w.frame.find("list", "Десни изрази");
    m_w.answers = m_w.frame.find("list", "Въведени отговори");
    m_w.record = m_w.frame.find("push button", "Избрах");
    m_w.withdraw = m_w.frame.find("push button", "Върни");
    m_w.evaluate = m_w.frame.find("push button", "Оцени");
    m_w.explain = m_w.frame.find("push button", "Обясни");
    m_w.result = m_w.frame.find([](const Node& n) {
        return n.role() == "label" && n.description() == "Извежда резултатите в края на теста";
    });
    m_w.indicator = m_w.frame.find("text", "Вярно или грешно");
    m_w.explanation = m_w.frame.find("text", "Указания и обяснения");
    m_w.exit = m_w.frame.find("menu item", "Exit");
    bool all = true;
    for (const auto& [node, what] : std::initializer_list<std::pair<const Node*, const char*>>{
             {&m_w.left, "list \"Леви изрази\""},
             {&m_w.right, "list \"Десни изрази\""},
             {&m_w.answers, "list \"Въведени отговори\""},
             {&m_w.record, "push button \"Избрах\""},
             {&m_w.withdraw, "push button \"Върни\""},
             {&m_w.evaluate, "push button \"Оцени\""},
             {&m_w.explain, "push button \"Обясни\""},
             {&m_w.result, "the result label (by its description)"},
             {&m_w.indicator, "text \"Вярно или грешно\""},
             {&m_w.explanation, "text \"Указания и обяснения\""},
             {&m_w.exit, "menu item \"Exit\""}})
        all = check(static_cast<bool>(*node), std::string("on the bus: ") + what) && all;
    return all;
}

void ScreenReaderTest::read_start() {
    check(m_w.result.name() == "Оставащи:", "the result label reads \"Оставащи:\"",
          "name is " + quoted(m_w.result.name()));
    check(m_w.result.description() == "Извежда резултатите в края на теста",
          "the result label keeps its tooltip as its description");
    check(m_w.left.children().size() == 25 && m_w.right.children().size() == 25,
          "both phrase lists offer 25 phrases as list items");
    check(m_w.explanation.text().find("Това е релационен тест.") == 0,
          "the instruction text reads from the explanation box",
          quoted(m_w.explanation.text().substr(0, 60)));
    check(m_w.answers.children().empty(), "no answer line yet");
}

bool ScreenReaderTest::pick(const Node& list, const std::string& phrase) {
    const Node item = item_named(list, phrase);
    if (!item)
        return check(false, "find " + quoted(phrase) + " in " + quoted(list.name()));
    if (!item.has_state(ATSPI_STATE_SELECTED) && !item.act("Toggle"))
        return check(false, "toggle " + quoted(phrase));
    return kiv::a11y::wait_until([&] { return item.has_state(ATSPI_STATE_SELECTED); },
                                 step_timeout) ||
           check(false, quoted(phrase) + " shows as selected after its toggle action");
}

bool ScreenReaderTest::press(const Node& button, const std::string& caption) {
    if (!button.has_state(ATSPI_STATE_ENABLED))
        return check(false, "press " + quoted(caption), "the button is not enabled");
    return button.act("Press") || check(false, "press " + quoted(caption), "no Press action");
}

void ScreenReaderTest::expect_result(const std::string& expected, std::size_t mark,
                                     const std::string& after) {
    const bool shown =
        kiv::a11y::wait_until([&] { return m_w.result.name() == expected; }, step_timeout);
    check(shown, "after " + after + " the result label reads " + quoted(expected),
          "name is " + quoted(m_w.result.name()));
    const Event* told = m_events.wait_for(
        mark, [&](const Event& e) { return tells_name(e, expected); }, step_timeout);
    check(told != nullptr, "after " + after + " a name-change event carries " + quoted(expected));
}

void ScreenReaderTest::expect_indicator(const std::string& expected, std::size_t mark,
                                        const std::string& after) {
    const bool shown =
        kiv::a11y::wait_until([&] { return m_w.indicator.text() == expected; }, step_timeout);
    check(shown, "after " + after + " the indicator reads " + quoted(expected),
          "text is " + quoted(m_w.indicator.text()));
    const Event* told = m_events.wait_for(
        mark,
        [&](const Event& e) {
            return e.type == "object:text-changed:insert" && e.source_name == "Вярно или грешно" &&
                   e.payload == expected;
        },
        step_timeout);
    check(told != nullptr,
          "after " + after + " a text insertion event carries " + quoted(expected));
}

bool ScreenReaderTest::record(int left_item, int right_item, int remaining) {
    const std::string left = m_content.Danni[0].text(left_item - 1);
    const std::string right = m_content.Danni[1].text(right_item - 1);
    const std::size_t lines = m_w.answers.children().size();
    if (!pick(m_w.left, left) || !pick(m_w.right, right))
        return false;
    const std::size_t mark = m_events.mark();
    if (!press(m_w.record, "Избрах"))
        return false;
    const std::string expected = "Остават: " + std::to_string(remaining);
    const bool recorded = kiv::a11y::wait_until(
        [&] { return m_w.answers.children().size() == lines + 1 && m_w.result.name() == expected; },
        step_timeout);
    if (!recorded)
        return check(false, "record " + quoted(left) + " with " + quoted(right),
                     "result label reads " + quoted(m_w.result.name()));
    // Every recording must be told; the first ones are reported one by one.
    const bool told = m_events.wait_for(
        mark, [&](const Event& e) { return tells_name(e, expected); }, step_timeout);
    if (!told || remaining >= 23)
        check(told, "after recording pair " + std::to_string(25 - remaining) +
                        " a name-change event carries " + quoted(expected));
    return told;
}

void ScreenReaderTest::withdraw_first_line() {
    const Node line = item_at(m_w.answers, 0);
    if (!check(line && line.act("Toggle"), "select the first answer line by its toggle action"))
        return;
    kiv::a11y::wait_until([&] { return line.has_state(ATSPI_STATE_SELECTED); }, step_timeout);
    const std::size_t mark = m_events.mark();
    if (press(m_w.withdraw, "Върни"))
        expect_result("Остават: 25", mark, "a withdrawal");
    check(m_w.answers.children().empty(), "the withdrawn line has left the answer list");
}

void ScreenReaderTest::review() {
    // The evaluation selects the first line: item 1 with its own partner.
    const Node first = item_at(m_w.answers, 0);
    check(first && first.has_state(ATSPI_STATE_SELECTED),
          "the evaluation selects the first answer line");
    check(m_w.indicator.has_state(ATSPI_STATE_SHOWING),
          "the indicator is shown after the evaluation");

    // By keyboard: from "Обясни" back to the answer list, then Down to line
    // 2, item 2 paired with item 3's partner.
    check(m_w.explain.act("SetFocus") &&
              kiv::a11y::wait_until([&] { return m_w.explain.has_state(ATSPI_STATE_FOCUSED); },
                                    step_timeout),
          "\"Обясни\" takes the focus by its SetFocus action");
    // Each Shift+Tab moves the focus one control back, told by a focus event.
    bool in_list = false;
    for (int presses = 0; presses < 8 && !in_list; ++presses) {
        const std::size_t before = m_events.mark();
        if (!kiv::a11y::press_key(XK_ISO_Left_Tab))
            break;
        const Event* moved = m_events.wait_for(
            before, [](const Event& e) { return e.type == "focus:"; }, step_timeout);
        in_list =
            moved && moved->source_role == "list" && moved->source_name == "Въведени отговори";
        if (!moved)
            break;
    }
    check(in_list, "Shift+Tab keys reach the answer list");
    std::size_t mark = m_events.mark();
    check(kiv::a11y::press_key(XK_Down), "a Down key is sent to the answer list");
    const Node second = item_at(m_w.answers, 1);
    check(
        kiv::a11y::wait_until([&] { return second.has_state(ATSPI_STATE_SELECTED); }, step_timeout),
        "Down selects the second answer line");
    expect_indicator("НЕ", mark, "selecting a wrong line");

    // By action: line 8 pairs item 8 with its own partner.
    mark = m_events.mark();
    const Node eighth = item_at(m_w.answers, 7);
    check(eighth && eighth.act("Toggle"), "select the eighth answer line by its toggle action");
    expect_indicator("ДА", mark, "selecting a right line");

    // Another right line: the indicator keeps its text, and it is told again.
    mark = m_events.mark();
    const Node ninth = item_at(m_w.answers, 8);
    check(ninth && ninth.act("Toggle"), "select the ninth answer line by its toggle action");
    expect_indicator("ДА", mark, "selecting a second right line in a row");

    // The explanation of line 2: item 2's true partner.
    check(second.act("Toggle"), "select the second answer line again");
    kiv::a11y::wait_until([&] { return second.has_state(ATSPI_STATE_SELECTED); }, step_timeout);
    mark = m_events.mark();
    const std::string sentence = "\"" + m_content.Danni[0].text(1) + "\" е във връзка с \"" +
                                 m_content.Danni[1].text(1) + "\"";
    if (!press(m_w.explain, "Обясни"))
        return;
    check(kiv::a11y::wait_until(
              [&] { return m_w.explanation.text().find(sentence) != std::string::npos; },
              step_timeout),
          "the explanation box reads " + sentence, quoted(m_w.explanation.text()));
    const Event* told = m_events.wait_for(
        mark,
        [&](const Event& e) {
            return e.type == "object:text-changed:insert" &&
                   e.source_name == "Указания и обяснения" &&
                   e.payload.find(sentence) != std::string::npos;
        },
        step_timeout);
    check(told != nullptr, "a text insertion event carries the explanation");
}

void ScreenReaderTest::run(Program& program) {
    if (!find_controls())
        return;
    check(activate_window(program.pid()) &&
              kiv::a11y::wait_until([&] { return m_w.frame.has_state(ATSPI_STATE_ACTIVE); },
                                    step_timeout),
          "the main window becomes the active window");
    read_start();

    std::size_t mark = m_events.mark();
    if (!record(1, 1, 24))
        return;
    expect_result("Остават: 24", mark, "the first recording");
    withdraw_first_line();

    // 25 pairs, the partners of items 2 to 7 swapped two by two: 19 right.
    for (int item = 1; item <= 25; ++item) {
        int partner = item;
        if (item >= 2 && item <= 7)
            partner = item % 2 == 0 ? item + 1 : item - 1;
        if (!record(item, partner, 25 - item))
            return;
    }
    check(m_w.answers.children().size() == 25, "25 answer lines are listed");

    mark = m_events.mark();
    if (!press(m_w.evaluate, "Оцени"))
        return;
    expect_result("Верни: 76%", mark, "\"Оцени\"");
    expect_indicator("ДА", mark, "the evaluation (first line right)");
    review();

    check(program.running(), "the program is still running after the whole test");
    if (check(m_w.exit.act("Press"), "\"Exit\" by its Press action"))
        check(program.wait_for_end(step_timeout) == 0, "\"Exit\" ends the program");
}

// A notification shown: what Orca speaks, by its name.
bool announces(const Event& e, const std::string& part) {
    return e.type.rfind("object:state-changed:showing", 0) == 0 && e.detail1 == 1 &&
           e.source_role == "notification" && e.source_name.find(part) != std::string::npos;
}

void ScreenReaderTest::run_outbox(Program& program) {
    const std::string kept_here = "запазен на този компютър";
    const Node name_window = m_app.find("frame", "Kiv: кой решава теста");
    if (!check(static_cast<bool>(name_window), "the name window is on the bus as a frame"))
        return;
    check(activate_window(program.pid()), "the name window becomes the active window");
    const Node name_box = name_window.find("text", "Име и фамилия");
    check(kiv::a11y::wait_until([&] { return name_box.has_state(ATSPI_STATE_FOCUSED); },
                                step_timeout),
          "the name box has the focus");
    for (const unsigned key : {XK_a, XK_n, XK_a})
        kiv::a11y::press_key(key);
    check(kiv::a11y::wait_until([&] { return name_box.text() == "ana"; }, step_timeout),
          "the name is typed by keys", quoted(name_box.text()));
    kiv::a11y::press_key(XK_Return);
    check(kiv::a11y::wait_until([&] { return !name_window.has_state(ATSPI_STATE_SHOWING); },
                                step_timeout),
          "Enter starts the test");
    if (!find_controls())
        return;
    check(activate_window(program.pid()), "the test's window becomes the active window");
    // One right line of three.
    const std::pair<const char*, const char*> lines[] = {
        {"България", "София"}, {"Гърция", "Белград"}, {"Сърбия", "Атина"}};
    for (const auto& [left, right] : lines) {
        const std::size_t count = m_w.answers.children().size();
        if (!pick(m_w.left, left) || !pick(m_w.right, right) || !press(m_w.record, "Избрах"))
            return;
        kiv::a11y::wait_until([&] { return m_w.answers.children().size() == count + 1; },
                              step_timeout);
    }
    // "Избрах" with nothing chosen re-reads the counts for "Оцени".
    press(m_w.record, "Избрах");
    kiv::a11y::wait_until([&] { return m_w.evaluate.has_state(ATSPI_STATE_ENABLED); },
                          step_timeout);
    const std::size_t mark = m_events.mark();
    if (!press(m_w.evaluate, "Оцени"))
        return;
    expect_result("Верни: 33%", mark, "\"Оцени\" with the folder missing");
    const Event* told = m_events.wait_for(
        mark, [&](const Event& e) { return announces(e, kept_here); }, step_timeout);
    check(told != nullptr && told->source_name.rfind("Верни: 33%. Резултатът", 0) == 0,
          "a notification speaks the grade and where the record is kept",
          told ? quoted(told->source_name) : "none");
    const std::string sentence = m_w.explanation.text();
    check(sentence.rfind("Резултатът не стигна до папката", 0) == 0,
          "the explanation box reads the sentence", quoted(sentence));

    // The review: a line, "Обясни", another line.
    const Node second = item_at(m_w.answers, 1);
    check(second && second.act("Toggle"), "select the second answer line");
    kiv::a11y::wait_until([&] { return second.has_state(ATSPI_STATE_SELECTED); }, step_timeout);
    press(m_w.explain, "Обясни");
    check(kiv::a11y::wait_until(
              [&] {
                  const std::string text = m_w.explanation.text();
                  return text.find("\"Гърция\" е във връзка с \"Атина\"") != std::string::npos &&
                         text.size() > sentence.size() &&
                         text.compare(text.size() - sentence.size(), sentence.size(), sentence) ==
                             0;
              },
              step_timeout),
          "\"Обясни\" writes above the sentence, which stays", quoted(m_w.explanation.text()));
    const Node first = item_at(m_w.answers, 0);
    check(first && first.act("Toggle"), "select the first answer line");
    check(kiv::a11y::wait_until([&] { return m_w.explanation.text() == sentence; }, step_timeout),
          "the next line leaves the sentence alone in the box", quoted(m_w.explanation.text()));
    // Whatever is still on its way arrives within this wait.
    kiv::a11y::wait_until([] { return false; }, milliseconds(500));
    int times = 0;
    for (std::size_t i = mark; i < m_events.events().size(); ++i)
        times += announces(m_events.events()[i], kept_here) ? 1 : 0;
    check(times == 1, "the sentence is announced once, not again in the review",
          std::to_string(times) + " times");
    if (check(m_w.exit.act("Press"), "\"Exit\" by its Press action"))
        check(program.wait_for_end(step_timeout) == 0, "\"Exit\" ends the program");
}

// A test whose results go to a folder that is not there, and an outbox of
// the test's own.
std::string write_outbox_test(const std::string& dir) {
    const std::string path = dir + "/stolitsi.toml";
    const std::string text = "title = \"Столици\"\n"
                             "[[pair]]\nleft = \"България\"\nright = \"София\"\n"
                             "[[pair]]\nleft = \"Гърция\"\nright = \"Атина\"\n"
                             "[[pair]]\nleft = \"Сърбия\"\nright = \"Белград\"\n"
                             "[results]\nfolder = \"not-there\"\n";
    g_file_set_contents(path.c_str(), text.c_str(), static_cast<gssize>(text.size()), nullptr);
    g_setenv("XDG_DATA_HOME", (dir + "/data").c_str(), TRUE);
    return path;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of kiv>\n", argv[0]);
        return 2;
    }
    if (atspi_init() > 1) {
        std::printf("FAIL no accessibility bus: is at-spi-bus-launcher running?\n");
        return 1;
    }
    // A call the program does not answer in time fails instead of hanging.
    atspi_set_timeout(static_cast<gint>(step_timeout.count()),
                      static_cast<gint>(start_timeout.count()));
    {
        Program program({argv[1]});
        if (check(program.started(), "kiv starts: " + std::string(argv[1]), program.error())) {
            const Node app = kiv::a11y::find_application("kiv", start_timeout);
            if (check(static_cast<bool>(app), "kiv appears on the accessibility bus with a frame",
                      "not found within " + std::to_string(start_timeout.count() / 1000) + " s")) {
                ScreenReaderTest test(app);
                test.run(program);
            }
        }
    }
    gchar* dir = g_dir_make_tmp("kiv-a11y-results-XXXXXX", nullptr);
    if (check(dir != nullptr, "a folder for the results test")) {
        const std::string folder = dir;
        Program program({argv[1], write_outbox_test(folder)});
        if (check(program.started(), "kiv starts on a test whose folder is missing",
                  program.error())) {
            const Node app = kiv::a11y::find_application("kiv", start_timeout);
            if (check(static_cast<bool>(app), "kiv appears on the accessibility bus again")) {
                ScreenReaderTest test(app);
                test.run_outbox(program);
            }
        }
        const std::string remove = "rm -rf " + folder;
        g_spawn_command_line_sync(remove.c_str(), nullptr, nullptr, nullptr, nullptr);
        g_free(dir);
    }
    return tally.summary();
}
