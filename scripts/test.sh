#!/usr/bin/env bash
# Installs what is missing, builds Kiv and runs every test: the model tests and
# the Qt tests (offscreen) in the CI build, the screen-reader tests over the
# accessibility bus and with Orca, the hostile corpus, the learners' records
# through an xAPI validator and the report in Chromium, the Debian package
# installed and purged, then all the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the file and record readers under libFuzzer, the
# Windows program, its MSI and ZIP under Wine, and the format check. Ends with
# each stage's time.
#
# The Windows stage runs beside the others from the start: its builds yield
# to theirs (nice), and its Wine runs, one core each, fill the core the other
# stages leave idle. Its output is shown when it ends; its failure fails the
# whole command, as any other stage's does.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

times_printed=""
stage_names=()
stage_seconds=()
started_at=$SECONDS
# stage <name> <command...>: runs one stage in the foreground and notes its time.
stage() {
    local name=$1 from=$SECONDS
    shift
    echo "== $name"
    "$@"
    stage_names+=("$name")
    stage_seconds+=($((SECONDS - from)))
}
print_times() {
    times_printed=yes
    echo "== stage times"
    local i
    for i in "${!stage_names[@]}"; do
        printf '%-44s %6d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    done
    printf '%-44s %6d s\n' "total (wall)" $((SECONDS - started_at))
}

windows_log=$(mktemp /tmp/kiv-test-windows.XXXXXX)
windows_time=$(mktemp /tmp/kiv-test-windows-time.XXXXXX)
windows_pid=""
# A stage that fails stops the command; the Windows stage does not outlive it.
on_exit() {
    local status=$?
    if [ -n "$windows_pid" ]; then
        kill -- "-$windows_pid" 2>/dev/null || true
        wait "$windows_pid" 2>/dev/null || true
        echo "== the Windows stage was stopped; its output so far: $windows_log"
    fi
    if [ "$status" -ne 0 ] && [ -z "$times_printed" ]; then
        print_times
        echo "test.sh: FAILED" >&2
    fi
    rm -f "$windows_time"
}
trap on_exit EXIT

build_and_test() { # build_and_test <preset>
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j"$jobs"
    ctest --preset "$1" -j"$jobs"
}

stage "install missing packages" scripts/install-deps.sh
stage "format" bash -c "git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror"

# In a process group of its own, so that a failure elsewhere stops all of it.
echo "== the Windows program: cross-built kiv.exe under Wine (beside the others; log: $windows_log)"
set -m
(
    from=$SECONDS
    status=0
    scripts/test-windows.sh || status=$?
    echo $((SECONDS - from)) >"$windows_time"
    exit $status
) >"$windows_log" 2>&1 &
windows_pid=$!
set +m

stage "build and test (warnings are errors)" build_and_test ci
stage "screen reader: the real kiv over the bus" scripts/a11y-test.sh ci
stage "screen reader: what Orca speaks through a whole test" scripts/orca-test.sh ci
stage "hostile files: kiv --check on the generated corpus" scripts/hostile-corpus.sh build/ci/app/qt/kiv
stage "results: xAPI validator, collect, report in Chromium" scripts/results-test.sh ci
stage "the Debian package: lintian, install, open, purge" scripts/package-test.sh build/ci
stage "build and test under ASan and UBSan" build_and_test asan
stage "file readers under libFuzzer: kiv_file" scripts/fuzz.sh "${KIV_FUZZ_SECONDS:-40}" kiv_file
stage "file readers under libFuzzer: importers, records" \
    scripts/fuzz.sh "${KIV_FUZZ_IMPORT_SECONDS:-20}" csv gift moodle qti qti_package import record

echo "== the Windows program: waiting for it to end"
windows_status=0
wait "$windows_pid" || windows_status=$?
windows_pid=""
cat "$windows_log"
stage_names+=("Windows program under Wine (beside the rest)")
stage_seconds+=("$(cat "$windows_time" 2>/dev/null || echo 0)")
print_times
if [ "$windows_status" -ne 0 ]; then
    echo "test.sh: the Windows stage failed (status $windows_status)" >&2
    exit 1
fi
rm -f "$windows_log"
