#!/usr/bin/env bash
# Whole-process start-up of kiv against the smallest Qt window program built in
# the same tree, both ending right after their window's first paint: wall time
# side by side with hyperfine, peak memory (maximum resident set) with GNU
# time, on a fresh Xvfb and on the offscreen platform. Prints a table with the
# ratios kiv / minimal window; the goal is at most 1.2 for both. A third
# program, the minimal window with a menu bar and a line of text, shows how much
# of the difference any window with text in it pays.
#
# Usage: scripts/startup-compare.sh [runs]     (default 20 runs per command)
# Results: build/startup/*.json (hyperfine), and the table on stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
memory_runs=10
out=build/startup
mkdir -p "$out"

source scripts/packages.sh
kiv_install display

echo "== build (release preset)"
cmake --preset release -DKIV_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)" --target kiv kiv_minimal_window
kiv=build/release/app/qt/kiv
minimal=build/release/bench/kiv_minimal_window

# A display of our own, so that no other client shares the X server.
. scripts/xvfb.sh
trap kiv_stop_xvfb EXIT

# Median of the maximum resident set size, in KiB, over memory_runs runs.
peak_memory() {
    local i
    for i in $(seq 1 "$memory_runs"); do
        /usr/bin/time -v "$@" 2>&1 >/dev/null |
            awk -F': ' '/Maximum resident set size/ { print $2 }'
    done | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Wall time in ms of one command of a hyperfine CSV export: median and mean ± σ.
wall() {
    awk -F, -v name="$2" '$1 == name { printf "%.1f %.1f %.1f\n", $4 * 1000, $2 * 1000, $3 * 1000 }' "$1"
}

rows=()
compare() {
    local platform="$1" csv="$out/startup-$1.csv"
    echo "== $platform"
    hyperfine -N --warmup 3 --runs "$runs" \
        --export-json "$out/startup-$platform.json" --export-csv "$csv" \
        -n kiv "$kiv --quit-after-first-paint" \
        -n minimal "$minimal" \
        -n text "$minimal --text"
    local k m t km mm tm
    read -r k _ _ < <(wall "$csv" kiv)
    read -r m _ _ < <(wall "$csv" minimal)
    read -r t _ _ < <(wall "$csv" text)
    km="$(peak_memory "$kiv" --quit-after-first-paint)"
    mm="$(peak_memory "$minimal")"
    tm="$(peak_memory "$minimal" --text)"
    rows+=("$(awk -v p="$platform" -v k="$k" -v m="$m" -v t="$t" \
        -v km="$km" -v mm="$mm" -v tm="$tm" 'BEGIN {
        printf "| %-9s | %6.1f | %6.1f | %7.1f | %7.2f | %8.2f | %7.1f | %7.1f | %8.1f | %7.2f | %8.2f |",
               p, k, m, t, k / m, k / t, km / 1024, mm / 1024, tm / 1024, km / mm, km / tm }')")
}

unset DISPLAY
kiv_start_xvfb
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
export DISPLAY="$KIV_XVFB_DISPLAY" QT_QPA_PLATFORM=xcb
compare xvfb
unset DISPLAY
export QT_QPA_PLATFORM=offscreen
compare offscreen

echo
echo "Start-up to the first paint, whole process. Wall time: median in ms of $runs runs after 3"
echo "warm-up runs (hyperfine). Peak memory: median maximum resident set of $memory_runs runs in MiB"
echo "(GNU time). minimal: an empty Qt main window; text: the same with kiv's menu bar and one"
echo "line of Cyrillic text in Times New Roman. $(nproc) cores, load average $load_before before"
echo "the runs."
echo
echo "| platform  | kiv ms | min ms | text ms | kiv/min | kiv/text | kiv MiB | min MiB | text MiB | kiv/min | kiv/text |"
echo "|-----------|--------|--------|---------|---------|----------|---------|---------|----------|---------|----------|"
printf '%s\n' "${rows[@]}"
