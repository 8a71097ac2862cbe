#!/usr/bin/env bash
# Installs what is missing, builds Kiv and runs every test: the model tests and
# the Qt tests (offscreen) in the CI build and the screen-reader test over the
# accessibility bus, then all of them again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/install-deps.sh

echo "== format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

echo "== build and test (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"

echo "== screen reader: the real kiv over the accessibility bus"
scripts/a11y-test.sh ci
echo "== screen reader: what Orca speaks through a whole test"
scripts/orca-test.sh ci

echo "== build and test under ASan and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== the file readers under libFuzzer, ASan and UBSan"
scripts/fuzz.sh "${KIV_FUZZ_SECONDS:-60}" kiv_file
scripts/fuzz.sh "${KIV_FUZZ_IMPORT_SECONDS:-30}" csv gift moodle qti import

echo "== the Windows program: cross-built kiv.exe under Wine"
scripts/test-windows.sh
