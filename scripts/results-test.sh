#!/usr/bin/env bash
# The results end to end, with real outside tools: records written by Kiv's own
# deliver() are checked by a real xAPI validator (npm @learninglocker/xapi-validation),
# and kiv --collect runs over a generated class folder with hostile files;
# its report.html is printed to PDF by headless Chromium and turned into PNG
# pages, one per learner after the class's pages.
#
#   scripts/results-test.sh [PRESET]      (default: ci; the build must allow tests)
#   KIV_SCREENSHOTS=docs scripts/results-test.sh
#                                         also save the first learner page as
#                                         docs/screenshot-report.png
#
# Ends with the line "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset="${1:-ci}"

source "$root/scripts/checks.sh"

# --- Packages -------------------------------------------------------------
source scripts/packages.sh
kiv_install node results
check $? "packages installed"
# The validator, once, into a cache of its own.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kiv/xapi-validation"
validator="$cache/node_modules/@learninglocker/xapi-validation"
if [ ! -d "$validator" ]; then
    mkdir -p "$cache"
    npm install --prefix "$cache" --no-audit --no-fund --loglevel=error \
        @learninglocker/xapi-validation@4 >/dev/null
    check $? "npm installed @learninglocker/xapi-validation"
fi

# --- Build ----------------------------------------------------------------
work=$(mktemp -d /tmp/kiv-results.XXXXXX)
cmake --preset "$preset" >"$work/configure.log" 2>&1 &&
    nice -n 10 cmake --build "build/$preset" -j"$(nproc)" --target kiv kiv_make_class_folder \
        tst_learner_results >"$work/build.log" 2>&1
check $? "kiv, kiv_make_class_folder and tst_learner_results build (log: $work/build.log)"
kiv="build/$preset/app/qt/kiv"
make_folder="build/$preset/tests/kiv_make_class_folder"
[ -x "$kiv" ] && [ -x "$make_folder" ] || finish
# No display: --collect needs none.
run_kiv() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kiv" "$@"; }

# --- Records against a real xAPI validator --------------------------------
class="$work/7a"
"$make_folder" "$class" 30 >/dev/null
check $? "30 learners' records delivered into a folder"
cat >"$work/validate.js" <<'JS'
// Every record file given: valid by the Learning Locker xAPI validator.
const fs = require('fs');
const validate = require(process.argv[2]).default;
let bad = 0;
for (const file of process.argv.slice(3)) {
    const warnings = validate(JSON.parse(fs.readFileSync(file, 'utf8')));
    if (warnings.length > 0) {
        bad++;
        console.log(file + ': ' + JSON.stringify(warnings).slice(0, 600));
    }
}
console.log((process.argv.length - 3 - bad) + ' valid, ' + bad + ' invalid');
process.exit(bad === 0 && process.argv.length > 3 ? 0 : 1);
JS
node "$work/validate.js" "$validator" "$class"/*.json
check $? "every record is a valid xAPI statement"
# The records a learner's attempts leave through the real Qt windows (the
# results story): valid too.
story="$work/story"
mkdir -p "$story"
QT_QPA_PLATFORM=offscreen KIV_STORY_RECORDS="$story" "build/$preset/tests/tst_learner_results" \
    >"$work/story.log" 2>&1
check $? "the results story on the Qt windows passes (log: $work/story.log)"
node "$work/validate.js" "$validator" "$story"/*.json
check $? "every record of the results story is a valid xAPI statement"
# The validator is not a rubber stamp: a statement without a verb fails it.
sed '0,/"verb"/s//"verbs"/' "$(ls "$class"/*.json | head -n 1)" >"$work/broken.json"
node "$work/validate.js" "$validator" "$work/broken.json" >/dev/null
check $([ $? -ne 0 ] && echo 0 || echo 1) "the validator refuses a statement without a verb"

# --- Collect over a class with hostile files ------------------------------
run_kiv --collect "$class" --test content/built_in_test.toml --out "$work" >"$work/clean.out" 2>&1
check $? "collect over the clean folder exits 0: $(head -n 1 "$work/clean.out")"
"$make_folder" "$class-hostile" 30 --hostile >/dev/null
start=$(date +%s%N)
run_kiv --collect "$class-hostile" --test content/built_in_test.toml --out "$work" \
    >"$work/collect.out" 2>"$work/collect.err"
status=$?
ms=$((($(date +%s%N) - start) / 1000000))
echo "     $(cat "$work/collect.out") (${ms} ms)"
sed 's/^/     /' "$work/collect.err"
check $([ "$status" = 1 ] && echo 0 || echo 1) "collect with hostile files exits 1"
for f in huge.json bad.json deep.json wrong-types.json copy.json link.json; do
    grep -q "/$f: " "$work/collect.err"
    check $? "skipped with a reason: $f"
done
grep -q "несъответствие" "$work/collect.err"
check $? "the record edited by hand is named"
grep -q "друг тест" "$work/collect.err"
check $? "the record of another test is named"
head -c 3 "$work/attempts.csv" | od -An -tx1 | grep -q "ef bb bf"
check $? "attempts.csv begins with a byte order mark"
grep -q "'=HYPERLINK" "$work/attempts.csv" && ! grep -q ',=HYPERLINK' "$work/attempts.csv"
check $? "a formula in a learner's name is inert in attempts.csv"
! grep -qi "<script" "$work/report.html" && grep -q "&lt;script&gt;" "$work/report.html"
check $? "report.html shows the <script> name as text"

# --- A flooded folder -----------------------------------------------------
"$make_folder" "$work/flood" 30 --flood 100000 >/dev/null
start=$(date +%s%N)
run_kiv --collect "$work/flood" --test content/built_in_test.toml --out "$work/flood-out" \
    >"$work/flood.out" 2>"$work/flood.err"
status=$?
ms=$((($(date +%s%N) - start) / 1000000))
echo "     $(cat "$work/flood.out") (${ms} ms over 100 030 files)"
check $([ "$status" = 1 ] && grep -q "30 опита" "$work/flood.out" && echo 0 || echo 1) \
    "collect over 100 000 files that are not records still reads the 30 records"
rm -rf "$work/flood"

# --- The report on paper --------------------------------------------------
timeout 120 chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --print-to-pdf="$work/report.pdf" "file://$work/report.html" >"$work/chromium.log" 2>&1
check $? "headless Chromium prints report.html to PDF"
pages=$(pdfinfo "$work/report.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
pdftoppm -png -r 60 "$work/report.pdf" "$work/page"
check $? "the PDF becomes PNG pages ($pages): $work/page-*.png"
# A learner's page is the one page that says "Верни: N от 25"; the class's
# pages come first, so the pages are those plus exactly one per learner.
learner_pages=0
first_learner=0
for ((p = 1; p <= ${pages:-0}; p++)); do
    n=$(pdftotext -f "$p" -l "$p" "$work/report.pdf" - | grep -c "^Верни: ")
    if [ "$n" -gt 0 ]; then
        learner_pages=$((learner_pages + n))
        [ "$first_learner" = 0 ] && first_learner=$p
        [ "$n" = 1 ] || echo "     page $p holds $n learners"
    fi
done
check $([ "$learner_pages" = 30 ] && [ "$pages" = $((first_learner - 1 + 30)) ] && echo 0 || echo 1) \
    "one page per learner: 30 learners from page $first_learner of $pages"
if [ -n "${KIV_SCREENSHOTS:-}" ] && [ "$first_learner" -gt 0 ]; then
    pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/report.pdf" "$KIV_SCREENSHOTS/screenshot-report"
    pdftoppm -png -r 80 -f "$first_learner" -l "$first_learner" -singlefile "$work/report.pdf" \
        "$KIV_SCREENSHOTS/screenshot-report-learner"
fi

# --- Logging off with Kiv open, under a real session manager ---------------
# xsm, X11's own session manager, starts Kiv in its session (Qt's xcb platform
# speaks XSMP to it). The learner gives a name and records a line; xsm's
# Checkpoint saves the session while the learner goes on (Qt's
# commitDataRequest, as at a logoff); a second line, then xsm's Shutdown ends
# the session as logging off does. The folder must hold the unfinished
# attempt's records, the last with both lines, and collect count one attempt.
# xsm's own windows are placed by hand here: there is no window manager, so
# each stands where it asks to, and its buttons where its layout puts them.
source "$root/scripts/xvfb.sh"
logoff="$work/logoff"
mkdir -p "$logoff/home" "$logoff/7a" "$logoff/out"
xsm_pid=""
stop_session() {
    [ -n "$xsm_pid" ] && kill "$xsm_pid" 2>/dev/null
    pkill -f -- "--results $logoff/7a" 2>/dev/null
    kiv_stop_xvfb
}
trap stop_session EXIT
# Every X step bounded: a window that never comes fails its check, not the run.
on_x() { DISPLAY="$KIV_XVFB_DISPLAY" timeout 20 "$@"; }
# find_window <regex>: the first window so named, waited for.
find_window() { on_x xdotool search --sync --name "$1" 2>/dev/null | head -n 1; }
# xsm's popup of Checkpoint or Shutdown: a session name, then its first button.
confirm_popup() {
    local popup
    popup=$(find_window "^$1\$")
    [ -n "$popup" ] &&
        on_x xdotool windowfocus --sync "$popup" mousemove --window "$popup" 150 14 type "klas" &&
        on_x xdotool mousemove --window "$popup" 34 109 click 1
}
# lines_in <file>: how many lines the record's response holds.
lines_in() { grep -o '"response": "[^"]*"' "$1" | grep -o '\[\.\]' | wc -l; }
session_ran=1
if kiv_start_xvfb; then
    printf 'env -u QT_QPA_PLATFORM %q --results %q\n' "$root/$kiv" "$logoff/7a" \
        >"$logoff/home/.xsmstartup"
    (
        export DISPLAY="$KIV_XVFB_DISPLAY" HOME="$logoff/home" XDG_DATA_HOME="$logoff/data"
        exec xsm
    ) >"$logoff/xsm.log" 2>&1 &
    xsm_pid=$!
    name_window=$(find_window "кой решава")
    check $([ -n "$name_window" ] && echo 0 || echo 1) "xsm starts Kiv, which asks the learner's name"
    # "type" takes every word after it as text: the key is a call of its own.
    [ -n "$name_window" ] &&
        on_x xdotool windowfocus --sync "$name_window" type --delay 20 "Ива Петрова" &&
        on_x xdotool key Return
    main=$(find_window "Международни празници")
    manager=$(find_window "^xsm: ")
    check $([ -n "$main" ] && [ -n "$manager" ] && echo 0 || echo 1) \
        "the test's window opens in xsm's session"
    if [ -n "$main" ] && [ -n "$manager" ]; then
        session_ran=0
        # "Избрах" records the first phrase of each list, chosen at the start.
        on_x xdotool mousemove --window "$main" 120 311 click 1
        sleep 0.5
        on_x xdotool mousemove --window "$manager" 41 36 click 1 # Checkpoint
        confirm_popup Checkpoint
        for _ in $(seq 1 50); do
            [ -n "$(ls "$logoff/7a")" ] && break
            sleep 0.2
        done
        first=$(ls "$logoff/7a"/*.json 2>/dev/null)
        check $([ "$(echo "$first" | grep -c .)" = 1 ] && [ "$(lines_in "$first")" = 1 ] &&
            pgrep -f -- "--results $logoff/7a" >/dev/null && echo 0 || echo 1) \
            "xsm's Checkpoint: Kiv keeps the unfinished attempt's one line and the learner goes on"
        # The next line: the first phrase left on each side.
        on_x xdotool mousemove --window "$main" 37 60 click 1 mousemove --window "$main" 362 60 click 1
        on_x xdotool mousemove --window "$main" 120 311 click 1
        sleep 0.5
        # Shutdown is a menu: "With Checkpoint" under the button, as a logoff asks.
        on_x xdotool mousemove --window "$manager" 122 36 mousedown 1
        sleep 0.5
        on_x xdotool mousemove --window "$manager" 130 57 mouseup 1
        confirm_popup Shutdown
        for _ in $(seq 1 100); do
            kill -0 "$xsm_pid" 2>/dev/null || break
            sleep 0.2
        done
        check $(! kill -0 "$xsm_pid" 2>/dev/null && ! pgrep -f -- "--results $logoff/7a" >/dev/null &&
            echo 0 || echo 1) \
            "xsm's Shutdown ends the session: Kiv and xsm have ended (log: $logoff/xsm.log)"
    fi
    stop_session
fi
trap - EXIT
records=$(ls "$logoff/7a"/*.json 2>/dev/null | wc -l)
both=0
for f in "$logoff/7a"/*.json; do
    [ -f "$f" ] && [ "$(lines_in "$f")" = 2 ] && grep -q '"completion": false' "$f" && both=$((both + 1))
done
check $([ $session_ran = 0 ] && [ "$records" = 2 ] && [ $both = 1 ] && echo 0 || echo 1) \
    "the folder holds $records records of the unfinished attempt, one with both lines"
node "$work/validate.js" "$validator" "$logoff/7a"/*.json >/dev/null
check $? "the records kept at the session's end are valid xAPI statements"
run_kiv --collect "$logoff/7a" --test content/built_in_test.toml --out "$logoff/out" \
    >"$logoff/collect.out" 2>&1
status=$?
echo "     $(head -n 1 "$logoff/collect.out")"
check $([ $status = 0 ] && grep -q "^Kiv: 1 опит (0 завършени)" "$logoff/collect.out" && echo 0 || echo 1) \
    "collect counts the attempt once, unfinished"
finish
