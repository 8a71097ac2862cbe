#!/usr/bin/env bash
# Builds a libFuzzer target for each importer of test files (CSV, GIFT, Moodle
# XML, QTI and the dispatcher over them) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time, starting from
# the samples in examples/. Any crash, leak, sanitizer report or broken
# promise of an importer stops the script with its input saved under
# build/fuzz/artifacts/.
#
#   scripts/fuzz-importers.sh [SECONDS_PER_TARGET] [TARGET...]
#
# 30 seconds per target by default, as CI runs it. The corpus each run grows
# stays in build/fuzz/corpus/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=(csv gift moodle qti import)
fi

cxx="${KIV_FUZZ_CXX:-clang++-14}"
command -v "$cxx" >/dev/null || cxx=clang++
out=build/fuzz
mkdir -p "$out/obj"

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I. -Itests/fuzz $(pkg-config --cflags libxml-2.0))

# The importers and what they stand on; the platform XML parser here is
# libxml2. Kiv's own file has a target of its own.
sources=()
for name in csv_reader gift_reader moodle_reader moodle_html qti_reader xml_reader \
            xml_reader_libxml2 file_kind import import_select import_text text_checks; do
    sources+=("content/files/$name.cpp")
done

objects=()
for source in "${sources[@]}"; do
    object="$out/obj/$(basename "${source%.cpp}").o"
    if [ ! -e "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find content/files -name '*.h' -newer "$object")" ]; then
        echo "== compile $source"
        "$cxx" "${flags[@]}" -c "$source" -o "$object"
    fi
    objects+=("$object")
done

seeds_of() {
    case "$1" in
        csv) ls examples/*.csv ;;
        gift) ls examples/*.gift examples/*.csv ;;
        moodle) ls examples/*.moodle.xml ;;
        qti) ls examples/*.qti.xml ;;
        import) ls examples/* ;;
    esac
}

dict_of() {
    case "$1" in
        csv | gift) echo tests/fuzz/gift.dict ;;
        moodle | qti) echo tests/fuzz/xml.dict ;;
        import) echo tests/fuzz/xml.dict ;;
    esac
}

for target in "${targets[@]}"; do
    binary="$out/fuzz_$target"
    echo "== build fuzz_$target"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "tests/fuzz/fuzz_$target.cpp" "${objects[@]}" \
        $(pkg-config --libs libxml-2.0) -o "$binary"
    corpus="$out/corpus/$target"
    artifacts="$out/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    for seed in $(seeds_of "$target"); do
        cp -f "$seed" "$corpus/seed-$(basename "$seed")"
    done
    echo "== run fuzz_$target for ${seconds}s"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$binary" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -dict="$(dict_of "$target")" -artifact_prefix="$artifacts" \
        -print_final_stats=1 2>&1 | grep -v -e '^"' -e '^#' -e '^###' | tail -n 40
    status="${PIPESTATUS[0]}"
    if [ "$status" -ne 0 ]; then
        echo "fuzz_$target found a problem (status $status); inputs in $artifacts" >&2
        exit 1
    fi
done
echo "== every importer ran ${seconds}s per target without a finding"
