#!/usr/bin/env bash
# Fuzzes the readers of test files with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, each for a bounded time, starting from the
# sample tests. Any crash, leak, sanitizer report or broken promise of a
# reader stops the run with a non-zero status; the input that caused it is
# saved in build/fuzz/findings/TARGET/ (replay: build/fuzz/tests/fuzz/fuzz_TARGET FILE).
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
#   kiv_file     Kiv's own test file (TOML)
#   csv gift moodle qti qti_package
#                one importer each
#   import       the dispatcher that tells the kind of any bytes
#   record       the reader of result records (xAPI statements, outbox envelopes)
#
# Each input has a budget of time and memory: a reader that takes longer than
# seconds_per_input on one input (a slow input is a finding, as a crash is),
# asks for more than malloc_mb at once, or lets the process grow past rss_mb
# (the sanitizers' own shadow and quarantine included) stops the run with the
# input saved. The inputs are at most 64 KiB (max_len): a reader linear in
# its input needs milliseconds of them even under the sanitizers, and 64 KiB
# nest thousands of levels deep, past every reader's limit of depth.
#
# The targets are those the table of kinds names (content/files/file_kind.cpp),
# as list_fuzz_targets prints them, each built from tests/fuzz/fuzz_TARGET.cpp.
# 60 seconds per target and every target by default. The corpus each run
# grows stays in build/fuzz/corpus/TARGET/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
build=build/fuzz
seconds_per_input=2
malloc_mb=512
rss_mb=1024

max_len=65536
# Seeds: the samples of the target's kind (GIFT's reader is also given CSV,
# a near kind it must refuse cleanly), and for the dispatcher, or a kind
# without seeds of its own here, every sample; with them, files of the kind
# that nest as deep as max_len allows (tests/fuzz/make_deep_seeds.py), far
# past every reader's limit of depth.
deep="$build/deep-seeds"
seeds_of() {
    case "$1" in
        kiv_file) find examples -maxdepth 1 -type f \( -name '*.kiv' -o -name '*.toml' \)
                  echo content/built_in_test.toml
                  find tests/fuzz/regressions -type f
                  find "$deep" -name '*.toml' ;;
        csv) find examples -maxdepth 1 -type f -name '*.csv' ;;
        gift) find examples -maxdepth 1 -type f \( -name '*.gift' -o -name '*.csv' \)
              find "$deep" -name '*.gift' ;;
        moodle) find examples -maxdepth 1 -type f -name '*.moodle.xml'
                find "$deep" -name '*.moodle.xml' ;;
        qti) find examples -maxdepth 1 -type f -name '*.qti.xml'
             find "$deep" -name '*.qti.xml' ;;
        qti_package) find examples -maxdepth 1 -type f -name '*.zip' ;;
        record) find tests/fuzz/records -type f
                find "$deep" -name '*.json' ;;
        *) find examples -maxdepth 1 -type f
           find "$deep" -type f ;;
    esac
}

dict_of() {
    case "$1" in
        kiv_file) echo tests/fuzz/kiv_file.dict ;;
        csv | gift) echo tests/fuzz/gift.dict ;;
        moodle | qti | import) echo tests/fuzz/xml.dict ;;
        record) echo tests/fuzz/record.dict ;;
        *) ;; # none: libFuzzer finds the words itself
    esac
}

mkdir -p build
python3 tests/fuzz/make_deep_seeds.py "$deep" "$max_len"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_UNITY_BUILD=ON -DKIV_FUZZ=ON -DKIV_BUILD_QT=OFF -DKIV_BUILD_TESTS=OFF \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
nice -n 10 cmake --build "$build" -j"$(nproc)" --target list_fuzz_targets
mapfile -t known < <("$build/tests/fuzz/list_fuzz_targets")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=("${known[@]}")
fi
binaries=()
for target in "${targets[@]}"; do
    if [[ " ${known[*]} " != *" $target "* ]]; then
        echo "fuzz.sh: no target '$target' (${known[*]})" >&2
        exit 1
    fi
    binaries+=("fuzz_$target")
done
nice -n 10 cmake --build "$build" -j"$(nproc)" --target "${binaries[@]}"

for target in "${targets[@]}"; do
    binary="$build/tests/fuzz/fuzz_$target"
    corpus="$build/corpus/$target"
    findings="$build/findings/$target/"
    mkdir -p "$corpus" "$findings"
    # The corpus grows from run to run; the seeds are always in it.
    while IFS= read -r seed; do
        cp -f "$seed" "$corpus/seed-$(basename "$seed")"
    done < <(seeds_of "$target")
    echo "== $target for ${seconds}s"
    # One job, forking nothing: the run uses one core.
    dict=()
    if [ -n "$(dict_of "$target")" ]; then
        dict=(-dict="$(dict_of "$target")")
    fi
    set +e
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        nice -n 10 "$binary" "$corpus" "${dict[@]}" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout="$seconds_per_input" \
        -malloc_limit_mb="$malloc_mb" -rss_limit_mb="$rss_mb" \
        -artifact_prefix="$findings" -print_final_stats=1 >"$build/$target.log" 2>&1
    status=$?
    set -e
    grep -v -e '^#' -e '^"' -e 'NEW_FUNC' "$build/$target.log" | tail -n 25
    if [ "$status" -ne 0 ]; then
        echo "fuzz.sh: $target found a problem (status $status); the input is in $findings" >&2
        exit 1
    fi
done
echo "== every target ran ${seconds}s without a finding: ${targets[*]}"
