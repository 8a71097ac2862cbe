#!/usr/bin/env bash
# Runs `kiv --check` on every file of the hostile corpus (tests/hostile/make_corpus.py:
# files of at most 16 MiB made to cost a reader or a picture decoder the most)
# and measures each run's processor time, wall time and largest resident
# memory. Prints the slowest and the largest with their figures; fails when a
# file takes more than 2 s of processor time or 512 MiB, or when kiv ends by a
# signal. Processor time (user and system) is the work Kiv does for the file:
# unlike the wall time, it does not grow when other programs share the machine,
# as the test command's other stages do.
#
#   scripts/hostile-corpus.sh [KIV] [--wine KIV_EXE]
#
# KIV is the Linux program (build/ci/app/qt/kiv by default, built if missing).
# With --wine, kiv.exe is run under Wine on the same corpus and measured
# separately; Wine's own start-up is part of its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds_most=2
mib_most=512

kiv="build/ci/app/qt/kiv"
wine_exe=""
while [ $# -gt 0 ]; do
    case "$1" in
        --wine) wine_exe="$2"; shift 2 ;;
        *) kiv="$1"; shift ;;
    esac
done
if [ ! -x "$kiv" ] && [ "$kiv" = build/ci/app/qt/kiv ]; then
    cmake --preset ci >/dev/null
    cmake --build build/ci -j2 --target kiv >/dev/null
fi
if [ ! -x /usr/bin/time ]; then
    apt-get install -y time >/dev/null
fi

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
python3 tests/hostile/make_corpus.py "$corpus"

# One line per test file: processor seconds, KiB of the largest resident set,
# status, name, wall seconds.
measure() {
    local label="$1"
    shift
    local results="$corpus/results-$label.txt"
    : >"$results"
    for file in "$corpus"/*.toml "$corpus"/*.csv "$corpus"/*.gift "$corpus"/*.xml; do
        local status wall user system rss
        set +e
        QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%e %U %S %M' -o "$corpus/usage" \
            timeout 60 "$@" --check "$file" >/dev/null 2>"$corpus/stderr"
        status=$?
        set -e
        # A program that crashes under Wine ends with a small status (and Wine
        # may wait for a debugger, hence the timeout): both count as ended by
        # a signal.
        if [ "$status" = 124 ] || grep -q -a '^wine: Unhandled' "$corpus/stderr"; then
            status=255
        fi
        read -r wall user system rss < <(tail -n 1 "$corpus/usage")
        awk -v u="$user" -v s="$system" -v m="$rss" -v x="$status" -v f="$(basename "$file")" \
            -v w="$wall" 'BEGIN { printf "%.2f %s %s %s %.2f\n", u + s, m, x, f, w }' >>"$results"
    done
    echo "== $label: $(wc -l <"$results") files"
    echo "slowest:"
    sort -rn -k1,1 "$results" | head -n 5 |
        awk '{printf "  %6.2f s (wall %.2f s) %7.1f MiB  exit %s  %s\n", $1, $5, $2/1024, $3, $4}'
    echo "largest:"
    sort -rn -k2,2 "$results" | head -n 5 |
        awk '{printf "  %6.2f s (wall %.2f s) %7.1f MiB  exit %s  %s\n", $1, $5, $2/1024, $3, $4}'
    local over
    over=$(awk -v s="$seconds_most" -v m="$mib_most" '$1 > s || $2 > m * 1024 || $3 > 128' "$results")
    if [ -n "$over" ]; then
        echo "over ${seconds_most} s or ${mib_most} MiB, or ended by a signal (seconds KiB exit file wall):"
        echo "$over" | sed 's/^/  /'
        return 1
    fi
}

failed=0
measure linux "$kiv" || failed=1
if [ -n "$wine_exe" ]; then
    export WINEDEBUG=-all
    measure wine wine "$wine_exe" || failed=1
fi
exit "$failed"
