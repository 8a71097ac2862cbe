#!/usr/bin/env bash
# Runs `kiv --check` on every file of the hostile corpus (tests/hostile/make_corpus.py:
# files of at most 16 MiB made to cost a reader or a picture decoder the most)
# and measures each run's processor time, wall time and largest resident
# memory. Prints the slowest and the largest with their figures; fails when a
# file takes more than 2 s of processor time or 512 MiB, when kiv ends by a
# signal or with a status other than 0 or 1, when it prints a raw control
# character, or when anything beside the corpus folder changed. Processor time
# (user and system) is the work Kiv does for the file: unlike the wall time,
# it does not grow when other programs share the machine, as the test
# command's other stages do.
#
#   scripts/hostile-corpus.sh [KIV] [--wine KIV_EXE] [--no-linux]
#
# KIV is the Linux program (build/ci/app/qt/kiv by default, built if missing).
# With --wine, kiv.exe is run under Wine (the caller's WINEPREFIX) on the same
# corpus: --check and --convert on every file, and on a display each test
# that names a picture opened in the window and closed as a user closes it.
# Wine's own start-up (the median of five `kiv.exe --version`) is taken off
# kiv.exe's figures; its memory is the largest resident set of the process
# that becomes kiv.exe (wine's preloader execs it), which holds Wine's own
# libraries as well. When both programs ran, each file's --check status and
# first error line are compared, and every difference is listed. With
# --no-linux only kiv.exe is run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds_most=2
mib_most=512

kiv="build/ci/app/qt/kiv"
wine_exe=""
linux=1
while [ $# -gt 0 ]; do
    case "$1" in
        --wine) wine_exe="$2"; shift 2 ;;
        --no-linux) linux=0; shift ;;
        *) kiv="$1"; shift ;;
    esac
done
# Absolute, for the runs that start kiv.exe from the work folder.
[ -z "$wine_exe" ] || wine_exe=$(realpath "$wine_exe")
if [ "$linux" = 1 ] && [ ! -x "$kiv" ] && [ "$kiv" = build/ci/app/qt/kiv ]; then
    cmake --preset ci >/dev/null
    cmake --build build/ci -j2 --target kiv >/dev/null
fi
source scripts/packages.sh
kiv_install display

# The corpus alone in a folder of its own, whose listing is compared before
# and after: a reader that wrote beside the file it was given would show.
# The script's own figures go to work/, converted tests to the corpus's
# converted/.
parent="$(mktemp -d)"
trap 'rm -rf "$parent"' EXIT
corpus="$parent/corpus"
work="$parent/work"
mkdir -p "$work" "$corpus"
python3 tests/hostile/make_corpus.py "$corpus"
mkdir "$corpus/converted"
# Folders by name only: the corpus folder's own time changes as converted/
# is made afresh for each file.
listing() {
    find "$parent" -path "$work" -prune -o -path "$corpus/converted" -prune -o \
        -type d -printf '%p/\n' -o -printf '%p %s %T@\n' | sort
}
before=$(listing)
files=("$corpus"/*.toml "$corpus"/*.csv "$corpus"/*.gift "$corpus"/*.xml)

# One run of a command, timed: sets status, wall, cpu (user and system) and
# rss (KiB); its output in $work/out and $work/err. A program that crashes
# under Wine ends with a small status (and Wine may wait for a debugger, hence
# the timeout): both count as ended by a signal.
timed() {
    set +e
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%e %U %S %M' -o "$work/usage" \
        timeout 60 "$@" >"$work/out" 2>"$work/err"
    status=$?
    set -e
    if [ "$status" = 124 ] || grep -q -a '^wine: Unhandled' "$work/err"; then
        status=255
    fi
    local user system
    read -r wall user system rss < <(tail -n 1 "$work/usage")
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}

# The figures of one run less Wine's start-up (nothing for Linux), as a
# line of the results: processor seconds, KiB, status, name, wall seconds.
record() { # record <results> <name>
    awk -v c="$cpu" -v b="$base_cpu" -v w="$wall" -v bw="$base_wall" -v m="$rss" -v x="$status" \
        -v f="$2" 'BEGIN { c -= b; w -= bw; if (c < 0) c = 0; if (w < 0) w = 0;
                           printf "%.2f %s %s %s %.2f\n", c, m, x, f, w }' >>"$1"
    # Text a terminal would act on: every byte below a space but the line
    # end, and DEL. Wine's console writes line ends as CR LF.
    if LC_ALL=C grep -q -a -P '[\x00-\x08\x0B\x0C\x0E-\x1F\x7F]' "$work/out" "$work/err"; then
        echo "$2" >>"$work/controls-$label"
    fi
}

report() { # report <results>
    echo "== $label: $(wc -l <"$1") runs (processor seconds, wall, largest memory)"
    echo "slowest:"
    sort -rn -k1,1 "$1" | head -n 5 |
        awk '{printf "  %6.2f s (wall %.2f s) %7.1f MiB  exit %s  %s\n", $1, $5, $2/1024, $3, $4}'
    echo "largest:"
    sort -rn -k2,2 "$1" | head -n 5 |
        awk '{printf "  %6.2f s (wall %.2f s) %7.1f MiB  exit %s  %s\n", $1, $5, $2/1024, $3, $4}'
    local over
    over=$(awk -v s="$seconds_most" -v m="$mib_most" '$1 > s || $2 > m * 1024 || ($3 != 0 && $3 != 1)' "$1")
    local fault=0
    if [ -n "$over" ]; then
        echo "over ${seconds_most} s or ${mib_most} MiB, or an exit other than 0 or 1 (seconds KiB exit file wall):"
        echo "$over" | sed 's/^/  /'
        fault=1
    fi
    if [ -s "$work/controls-$label" ]; then
        echo "a raw control character in what it printed:"
        sed 's/^/  /' "$work/controls-$label"
        fault=1
    fi
    return "$fault"
}

# --check on every file; the status and first error line of each kept in
# $work/first-LABEL for the comparison.
check_all() { # check_all <command...>
    local results="$work/results-$label.txt"
    : >"$results"
    : >"$work/first-$label"
    for file in "${files[@]}"; do
        timed "$@" --check "$file"
        record "$results" "$(basename "$file")"
        printf '%s %s %s\n' "$(basename "$file")" "$status" \
            "$(head -n 1 "$work/err" | tr -d '\r')" >>"$work/first-$label"
    done
    report "$results"
}

# --convert of every file into converted/, which starts empty for each.
convert_all() { # convert_all <command...>
    local results="$work/results-$label.txt"
    : >"$results"
    for file in "${files[@]}"; do
        rm -rf "$corpus/converted" && mkdir "$corpus/converted"
        timed "$@" --convert "$file" "$corpus/converted/$(basename "${file%.*}").kiv"
        record "$results" "$(basename "$file")"
    done
    report "$results"
}

# Each test that names a picture opened in kiv.exe's window and closed: the
# window (or the box that says why the test cannot open) waited for, then
# closed by WM_CLOSE, as the close button sends it (Wine's taskkill without
# /f posts WM_CLOSE to the program's windows).
open_pictures() { # open_pictures <kiv.exe>
    local results="$work/results-$label.txt"
    : >"$results"
    for file in $(grep -l -a '^picture = ' "$corpus"/*.toml); do
        local stem shown=0
        stem=$(basename "${file%.toml}")
        (
            cd "$work"
            set +e
            /usr/bin/time -f '%e %U %S %M' -o "$work/usage" \
                timeout 60 wine "$1" "$file" >"$work/out" 2>"$work/err"
            echo $? >"$work/status"
        ) &
        local runner=$!
        for _ in $(seq 1 120); do
            if xwininfo -root -tree 2>/dev/null | grep -q -E "\"([^\"]* )?($stem|Kiv)\""; then
                shown=1
                break
            fi
            kill -0 "$runner" 2>/dev/null || break
            sleep 0.25
        done
        for _ in $(seq 1 40); do
            kill -0 "$runner" 2>/dev/null || break
            wine taskkill /im "$(basename "$1")" >/dev/null 2>&1
            sleep 0.25
        done
        wait "$runner" || true
        status=$(cat "$work/status")
        if [ "$status" = 124 ] || grep -q -a '^wine: Unhandled' "$work/err"; then
            status=255
        fi
        [ "$shown" = 1 ] || status=254 # no window and no box: counted as a fault
        local user system
        read -r wall user system rss < <(tail -n 1 "$work/usage")
        cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
        record "$results" "$stem"
    done
    report "$results"
}

failed=0
base_cpu=0
base_wall=0
# The learners' records of the corpus, collected against the built-in test:
# each is refused with its reason (exit 1), within the same bounds.
collect_records() { # collect_records <command...> (paths as the command takes them)
    local results="$work/results-$label.txt"
    : >"$results"
    rm -rf "$corpus/converted" && mkdir "$corpus/converted"
    timed "$@"
    record "$results" records/
    report "$results"
}

if [ "$linux" = 1 ]; then
    label=linux
    check_all "$kiv" || failed=1
    if [ -d "$corpus/records" ]; then
        label=linux-collect
        collect_records "$kiv" --collect "$corpus/records" --test content/built_in_test.toml \
            --out "$corpus/converted" || failed=1
    fi
fi
if [ -n "$wine_exe" ]; then
    export WINEDEBUG=-all
    # A server kept for the whole run, so that no run pays for starting it.
    wineserver -p
    : >"$work/base"
    for _ in 1 2 3 4 5; do
        timed wine "$wine_exe" --version
        echo "$cpu $wall" >>"$work/base"
    done
    base_cpu=$(sort -n -k1,1 "$work/base" | sed -n 3p | cut -d' ' -f1)
    base_wall=$(sort -n -k2,2 "$work/base" | sed -n 3p | cut -d' ' -f2)
    echo "== Wine's start-up (median of 5 kiv.exe --version): ${base_cpu} s of processor, ${base_wall} s of wall; taken off every figure below"
    # Beyond the start-up taken off, Wine pays for its own emulation of each
    # system call, and the test command runs this beside other builds: the
    # bound of kiv.exe's runs is stated per run. Measured on 2026-12-13, the
    # worst on a quiet machine were 1.79 s (--check), 2.64 s (--convert) and
    # 1.73 s (a window opened), and inside the test command 2.09 s, 3.03 s and
    # 2.00 s, against 1.75 s and 1.28 s for the Linux program's --check.
    seconds_most=3
    label=wine-check
    echo "(kiv.exe --check under Wine: bound ${seconds_most} s of processor time)"
    check_all wine "$wine_exe" || failed=1
    label=wine-convert
    # kiv.exe's --convert of the two largest conversions (32 767 GIFT pairs,
    # a Moodle line of bold elements) takes 2.3 to 2.6 s under Wine, where the
    # Linux program takes 1.2 to 1.6 s (not yet explained).
    seconds_most=4
    echo "(kiv.exe --convert under Wine: bound ${seconds_most} s of processor time)"
    convert_all wine "$wine_exe" || failed=1
    seconds_most=3
    if [ -n "${DISPLAY:-}" ]; then
        label=wine-open
        open_pictures "$wine_exe" || failed=1
    else
        echo "skip opening the tests with pictures in kiv.exe: no DISPLAY"
    fi
    wineserver -k || true
    if [ "$linux" = 1 ]; then
        # The same file, the same verdict: status and first error line.
        # The files of tests/hostile/wine-differences.txt differ for a reason
        # written there; each must still differ, and no other may.
        known=tests/hostile/wine-differences.txt
        differences=$(diff <(sort "$work/first-linux") <(sort "$work/first-wine-check") || true)
        differing=$(echo "$differences" | sed -n 's/^[<>] \([^ ]*\) .*/\1/p' | sort -u)
        listed=$(grep -v '^#' "$known" | cut -d' ' -f1 | sed '/^$/d' | sort -u)
        unexplained=$(comm -23 <(echo "$differing" | sed '/^$/d') <(echo "$listed"))
        mended=$(comm -13 <(echo "$differing" | sed '/^$/d') <(echo "$listed"))
        if [ -n "$differences" ]; then
            echo "kiv.exe's --check differs from kiv's (< Linux, > Windows):"
            echo "$differences" | grep -E '^[<>]' | cut -c1-200 | sed 's/^/  /'
        fi
        if [ -n "$unexplained" ]; then
            echo "differences not explained in $known: $(echo $unexplained)"
            failed=1
        elif [ -n "$mended" ]; then
            echo "listed in $known but no longer different (take them off the list): $(echo $mended)"
            failed=1
        else
            echo "kiv.exe's --check gives kiv's status and first error line for each of $(wc -l <"$work/first-linux") files, but the $(echo "$listed" | wc -w) explained in $known"
        fi
    fi
fi
after=$(listing)
if [ "$before" != "$after" ]; then
    echo "the corpus's folder changed beyond converted/:"
    diff <(echo "$before") <(echo "$after") | grep -E '^[<>]' | sed 's/^/  /'
    failed=1
fi
exit "$failed"
