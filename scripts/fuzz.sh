#!/usr/bin/env bash
# Fuzzes the reader of Kiv's test file with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer, for a bounded time, starting from the
# sample tests and the built-in test.
#
#   scripts/fuzz.sh          60 seconds
#   scripts/fuzz.sh 600      ten minutes
#
# A finding stops the run with a non-zero status; the input that caused it
# is saved in build/fuzz/findings/ (replay: build/fuzz/tests/fuzz/kiv_file_fuzz FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz

mkdir -p build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DKIV_FUZZ=ON -DKIV_BUILD_QT=OFF -DKIV_BUILD_TESTS=OFF \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
nice -n 10 cmake --build "$build" -j"$(nproc)" --target kiv_file_fuzz

# The corpus grows from run to run; the seeds are always in it.
corpus="$build/corpus"
mkdir -p "$corpus" "$build/findings"
cp examples/*.toml content/built_in_test.toml tests/fuzz/regressions/* "$corpus/"

# The 60-second run of CI forks nothing and uses one core.
nice -n 10 "$build/tests/fuzz/kiv_file_fuzz" "$corpus" \
    -dict=tests/fuzz/kiv_file.dict \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/" -print_final_stats=1 2>&1 | tail -n 25
