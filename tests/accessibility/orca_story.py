#!/usr/bin/env python3
"""A whole test taken by keyboard with Orca running, checking what Orca spoke.

    orca_story.py <path of kiv> <test file> <Orca's debug log>

The test file is orca_story.kiv: five pairs keep a whole test short.

Run by scripts/orca-test.sh, which starts the display, the buses,
speech-dispatcher and Orca. Keys go to kiv through xdotool; what Orca spoke is
read from the "SPEECH OUTPUT" lines of its debug log; what kiv shows is read
over AT-SPI, so that the speech is checked against the screen. Every wait
polls with a deadline. Prints each key with what Orca said, one line per
check, and "N passed, M failed"; exits non-zero on any failure.
"""
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

STEP = 5.0  # seconds a step may take before it has failed
QUIET = 0.2  # Orca has said all it will about a key once it is silent this long

LISTS = ("Леви изрази", "Десни изрази", "Въведени отговори")
# The phrases of orca_story.kiv as the sorted lists show them.
LEFT = ("Алеко Константинов", "Елин Пелин", "Иван Вазов", "Йордан Йовков", "Христо Ботев")
RIGHT = ("Бай Ганьо", "Гераците", "Под игото", "Старопланински легенди", "Хаджи Димитър")
# What Orca names as the focus lands on each Tab stop of the main window.
STOPS = LISTS + ("Избрах", "Върни", "Оцени", "Вярно или грешно", "Указания и обяснения",
                 "Обясни", "Картина към елемента")
passed = 0
failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok   {what}", flush=True)
    else:
        failed += 1
        print(f"FAIL {what}{': ' + detail if detail else ''}", flush=True)
    return ok


def wait_until(predicate, timeout=STEP, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


class Speech:
    """What Orca spoke, in order, as its debug log grows."""

    # SPEECH OUTPUT: 'text' {'established': False}
    LINE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\{'established.*)?$")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.spoken = []
        self.notes = []  # what the Orca runner logged of the test's requests
        self.last_growth = time.monotonic()

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        if not data:
            return
        self.offset += len(data)
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            if "TEST: " in line:
                self.notes.append(line)
            m = self.LINE.search(line)
            if m and m.group(1).strip():
                self.spoken.append(m.group(1).strip())
                self.last_growth = time.monotonic()

    def mark(self):
        self.poll()
        return len(self.spoken)

    def since(self, mark):
        self.poll()
        return self.spoken[mark:]

    def wait_for(self, mark, predicate, timeout=STEP):
        def found():
            return any(predicate(u) for u in self.since(mark))

        return wait_until(found, timeout)

    def settle(self, mark, timeout=STEP):
        """What Orca said since mark, once it has been quiet for a moment."""
        start = time.monotonic()

        def quiet():
            self.poll()
            now = time.monotonic()
            return now - max(self.last_growth, start) >= QUIET

        wait_until(quiet, timeout, 0.05)
        return self.since(mark)


def xdotool(*args):
    return subprocess.run(["timeout", "5", "xdotool", *args], capture_output=True, text=True)


class Story:
    def __init__(self, kiv, test, log):
        self.kiv = kiv
        self.test = test
        self.speech = Speech(log)
        self.app = None

    # --- what kiv shows, over AT-SPI -------------------------------------
    def find(self, predicate):
        return pyatspi.findDescendant(self.app, predicate, breadth_first=True)

    def locate(self):
        def app():
            for a in pyatspi.Registry.getDesktop(0):
                if a is not None and a.name == "kiv" and a.childCount > 0:
                    return a
            return None

        self.app = wait_until(app, 20)
        if not check(self.app is not None, "kiv is on the accessibility bus"):
            return False
        self.result = self.find(
            lambda a: a.getRole() == pyatspi.ROLE_LABEL
            and a.description == "Извежда резултатите в края на теста")
        self.verdict = self.find(
            lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "Вярно или грешно")
        self.explanation = self.find(
            lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "Указания и обяснения")
        self.evaluate = self.find(
            lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Оцени")
        self.record_button = self.find(
            lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Избрах")
        return check(None not in (self.result, self.verdict, self.explanation, self.evaluate,
                                  self.record_button),
                     "the result label, the verdict, the explanation box and \"Оцени\" are found")

    @staticmethod
    def text_of(obj):
        t = obj.queryText()
        return t.getText(0, t.characterCount)

    # --- keys -------------------------------------------------------------
    def key(self, name, expect=None, what=None):
        """Sends a key; waits for an utterance matching expect (a predicate),
        else for Orca to fall silent. Returns what Orca said about the key."""
        mark = self.speech.mark()
        xdotool("key", "--clearmodifiers", name)
        if expect is not None:
            ok = self.speech.wait_for(mark, expect)
            if not ok:
                check(False, what or f"Orca speaks after {name}",
                      f"heard {self.speech.since(mark)}")
        said = self.speech.settle(mark)
        print(f"     [{name}] {' | '.join(said)}", flush=True)
        return said

    def tab_to(self, name, back=False, tries=12):
        """Tabs until Orca names `name`; False if it never does."""
        for _ in range(tries):
            said = self.key("shift+Tab" if back else "Tab",
                            lambda u: any(stop in u for stop in STOPS), "Orca names the focus")
            if any(name in u for u in said):
                return said
        check(False, f"the focus reaches {name}")
        return None

    # --- the story ----------------------------------------------------------
    def start(self):
        self.proc = subprocess.Popen([self.kiv, self.test], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        mark = 0
        if not self.locate():
            return False
        found = wait_until(lambda: xdotool("search", "--onlyvisible", "--class",
                                           "^kiv$").stdout.split(), 10)
        if not check(bool(found), "kiv's window is on the display"):
            return False
        xdotool("windowfocus", found[0])
        ok = self.speech.wait_for(mark, lambda u: "Леви изрази" in u, 15)
        said = self.speech.settle(mark)
        print(f"     [start] {' | '.join(said)}", flush=True)
        return check(ok, "Orca names the left list when the window opens")

    def press(self, caption, expect_text, what):
        """Space on a focused button; checks that Orca said expect_text once,
        and named no list."""
        said = self.key("space", lambda u: expect_text in u, what)
        told = [u for u in said if expect_text in u]
        check(len(told) == 1, what, f"heard {said}")
        lists = [u for u in said if any(name in u for name in LISTS)]
        check(not lists, f"no list is announced after \"{caption}\"", f"heard {lists}")
        return said

    def choose(self, phrases, index, said):
        """In a focused list showing `phrases`, whose current entry Orca
        spoke in `said`: moves to phrases[index], each move spoken, then
        selects it with Space."""
        current = next((i for i, p in enumerate(phrases) if any(p in u for u in said)), 0)
        if current > index:
            self.key("Home", lambda u: phrases[0] in u, f"Home speaks «{phrases[0]}»")
            current = 0
        for i in range(current + 1, index + 1):
            self.key("Down", lambda u: phrases[i] in u, f"Down speaks «{phrases[i]}»")
        self.key("space")

    def keys(self, names):
        """Sends keys in one go and waits for the focus to reach "Избрах".
        Orca skips the focus events of keys this quick, so the bus tells
        where the focus is."""
        mark = self.speech.mark()
        xdotool("key", "--clearmodifiers", "--delay", "30", *names)
        ok = wait_until(lambda: self.record_button.getState().contains(pyatspi.STATE_FOCUSED))
        said = self.speech.settle(mark)
        print(f"     [{' '.join(names)}] {' | '.join(said)}", flush=True)
        return ok or check(False, "the keys reach \"Избрах\"")

    def record(self, left, right, remaining, back=3, quick=False):
        """From "Избрах" (back=3) or "Върни" (back=4) to the left list: picks
        left and right, then presses "Избрах". Quick: the way there in one go,
        each key of it having been checked in an earlier round."""
        i, j = self.left.index(left), self.right.index(right)
        if quick:
            # Home selects unless already at the top; Space then does.
            way = ["shift+Tab"] * back + ["Home"] + ["Down"] * i + ["space", "Tab", "Home"]
            if not self.keys(way + ["Down"] * j + ["space", "Tab", "Tab"]):
                return None
        else:
            said = []
            for _ in range(back):
                said = self.key("shift+Tab", lambda u: any(s in u for s in STOPS))
            self.choose(self.left, i, said)
            said = self.tab_to("Десни изрази") or []
            self.choose(self.right, j, said)
            if self.tab_to("Избрах") is None:
                return None
        self.left.remove(left)
        self.right.remove(right)
        text = f"Остават: {remaining}"
        return self.press("Избрах", text, f"after \"Избрах\" Orca says «{text}»")

    def run(self):
        if not self.start():
            return
        try:
            self.story()
        finally:
            # The box's own selecting, as the focus comes and goes, is never
            # told as a change of selection.
            told = [u for u in self.speech.since(0) if "Текстът не е избран" in u]
            check(not told, "Orca never says «Текстът не е избран»", f"heard it {len(told)} times")

    def story(self):
        # Tabbing into a list names it and its current row.
        said = self.tab_to("Десни изрази") or []
        check(any(r in u for u in said for r in RIGHT),
              "tabbing into the right list speaks its current row", f"heard {said}")
        # Orca's defaults speak no position in a list; "Where am I" (keypad
        # Enter) does.
        said = self.key("KP_Enter", lambda u: re.search(r"\d от 5", u) is not None,
                        "\"Where am I\" speaks a position")
        check(any(RIGHT[0] in u for u in said) and any("1 от 5" in u for u in said),
              f"\"Where am I\" in the right list says its row «{RIGHT[0]}» and «1 от 5»",
              f"heard {said}")
        said = self.tab_to("Леви изрази", back=True) or []
        check(any(phrase in u for u in said for phrase in LEFT),
              "tabbing back into the left list speaks its current row", f"heard {said}")
        self.key("Tab", lambda u: "Десни изрази" in u)

        # A wrong pair, told and withdrawn.
        self.left, self.right = list(LEFT), list(RIGHT)
        if self.record(LEFT[0], RIGHT[1], 4, back=1) is None:
            return
        said = self.tab_to("Въведени отговори", back=True) or []
        check(any(LEFT[0] in u and RIGHT[1] in u for u in said),
              "tabbing into the answers speaks the line recorded", f"heard {said}")
        self.key("space", lambda u: "избрано" in u)
        self.tab_to("Върни")
        self.press("Върни", "Остават: 5", "after \"Върни\" Orca says «Остават: 5»")
        self.left, self.right = list(LEFT), list(RIGHT)

        # Two wrong pairs, then three right ones; "Оцени" becomes available
        # at the last press, when the answers outnumber three times the rest.
        rounds = [(0, 1, 4, 4), (1, 0, 3, 3), (2, 2, 2, 3), (3, 3, 1, 3), (4, 4, 0, 3)]
        heard_available = []
        for left, right, remaining, back in rounds:
            said = self.record(LEFT[left], RIGHT[right], remaining, back, quick=left > 0)
            if said is None:
                return
            if any("Оцени е достъпен" in u for u in said):
                heard_available.append(remaining)
        check(heard_available == [0] and self.evaluate.getState().contains(pyatspi.STATE_SENSITIVE),
              "Orca says «Оцени е достъпен» once, with «Остават: 0», as it becomes so",
              f"heard at {heard_available}")

        if self.tab_to("Оцени") is None:
            return
        said = self.key("space", lambda u: "Верни:" in u)
        caption = wait_until(lambda: self.result.name if "Верни" in self.result.name else None)
        check(caption == "Верни: 60%" and any(caption in u for u in said),
              f"after \"Оцени\" Orca says the grade the label shows ({caption})", f"heard {said}")
        lists = [u for u in said if any(name in u for name in LISTS)]
        check(not lists, "no list is announced after \"Оцени\"", f"heard {lists}")
        # "Оцени" is no longer available, so the focus moves on to the ДА/НЕ box.
        self.verdict_read_once(said, "after \"Оцени\"")

        # The answer lines, each with its verdict, in one utterance.
        def with_verdict(u):
            return re.search(r", (ДА|НЕ)\.?$", u) is not None

        expected = ["НЕ", "НЕ", "ДА", "ДА", "ДА"]
        said = self.tab_to("Въведени отговори", back=True) or []
        for line, verdict in enumerate(expected, start=1):
            if line > 1:
                said = self.key("Down", with_verdict, f"answer line {line} is spoken")
            shown = self.text_of(self.verdict)
            check(shown == verdict and any(with_verdict(u) and u.rstrip(".").endswith(", " + verdict)
                                           for u in said),
                  f"answer line {line} is spoken with its verdict «{verdict}»",
                  f"box shows {shown}, heard {said}")

        # Into the ДА/НЕ box and out of it: the verdict once, and no word of
        # the selection the box drops as it loses the focus.
        said = self.key("Tab", lambda u: "Вярно или грешно" in u, "Orca names the ДА/НЕ box")
        self.verdict_read_once(said, "tabbing into the ДА/НЕ box")
        said = self.key("Tab", lambda u: "Указания и обяснения" in u, "Orca names the next box")
        unselected = [u for u in said if "избран" in u]
        check(not unselected, "leaving the ДА/НЕ box says nothing of its selection",
              f"heard {unselected}")

        # The explanation of the last line: its sentence and its line.
        if self.tab_to("Обясни") is None:
            return
        said = self.key("space", lambda u: "е във връзка с" in u)
        box = self.text_of(self.explanation)
        lines = [s.strip() for s in box.replace("\r", "").split("\n") if s.strip()]
        check(len(lines) == 2 and all(any(line in u for u in said) for line in lines),
              "after \"Обясни\" Orca says the explanation and its line as the box shows them",
              f"box {lines}, heard {said}")
        lists = [u for u in said if any(name in u for name in LISTS)]
        check(not lists, "no list is announced after \"Обясни\"", f"heard {lists}")

        # With Orca's "Speak child position" on, the row's position follows it.
        os.kill(int(os.environ["KIV_ORCA_PID"]), signal.SIGUSR1)
        if not check(wait_until(lambda: self.speech.mark() >= 0 and self.speech.notes),
                     "Orca turns position speaking on"):
            return
        said = self.tab_to("Въведени отговори", back=True) or []
        check(any(LEFT[4] in u for u in said) and any("5 от 5" in u for u in said),
              "with position speaking on, tabbing into the answers says the row and «5 от 5»",
              f"heard {said}")
        said = self.key("Up", lambda u: "4 от 5" in u, "Up speaks «4 от 5»")
        check(any(LEFT[3] in u for u in said) and any("4 от 5" in u for u in said),
              "with position speaking on, Up says the row above and «4 от 5»", f"heard {said}")

    def verdict_read_once(self, said, when):
        """The box named, its verdict spoken whole in one utterance of its
        own, and nowhere else."""
        shown = self.text_of(self.verdict)
        named = [i for i, u in enumerate(said) if "Вярно или грешно" in u]
        whole = [i for i, u in enumerate(said) if u.rstrip(".") == shown]
        parts = [u for u in said if u.rstrip(".") and shown.startswith(u.rstrip("."))
                 and u.rstrip(".") != shown]
        check(shown in ("ДА", "НЕ") and len(named) == 1 and len(whole) == 1
              and whole[0] > named[0] and not parts,
              f"{when} Orca names the ДА/НЕ box and says its «{shown}» once, whole",
              f"heard {said}")

    def end(self):
        if getattr(self, "proc", None) and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def main():
    if len(sys.argv) != 4:
        print(f"usage: {sys.argv[0]} <path of kiv> <test file> <Orca's debug log>",
              file=sys.stderr)
        return 2
    story = Story(sys.argv[1], sys.argv[2], sys.argv[3])
    started = time.monotonic()
    try:
        story.run()
    finally:
        story.end()
    print(f"{passed} passed, {failed} failed in {time.monotonic() - started:.1f} s")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
