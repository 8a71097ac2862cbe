#!/usr/bin/env bash
# The screen-reader test: the real kiv on a fresh Xvfb, with a private D-Bus
# session and its own accessibility bus, driven and read over AT-SPI by
# build/<preset>/tests/accessibility/kiv_screen_reader_test.
#
#   scripts/a11y-test.sh [preset]     (default: ci; the preset must be built)
#
# Ends with "a11y test: PASSED" or "a11y test: FAILED (...)" and the exit code
# to match. Every wait is bounded; the whole run is stopped after
# KIV_A11Y_TIMEOUT seconds (default 100).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-ci}
build="$root/build/$preset"
kiv="$build/app/qt/kiv"
test_program="$build/tests/accessibility/kiv_screen_reader_test"
limit=${KIV_A11Y_TIMEOUT:-100}

fail() {
    echo "a11y test: FAILED ($1)"
    exit 1
}

[ -x "$kiv" ] || fail "no $kiv: build the $preset preset first"
[ -x "$test_program" ] || fail "no $test_program: build the $preset preset first"
bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || fail "no $bus_launcher: install at-spi2-core"
command -v dbus-run-session >/dev/null || fail "no dbus-run-session: install dbus"

# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
trap kiv_stop_xvfb EXIT
kiv_start_xvfb || fail "Xvfb did not start"

# Inside the private session: the accessibility bus first, then the test,
# which starts kiv itself. Qt joins the bus when told to, whatever the
# desktop's settings say.
inside='
set -u
"$KIV_BUS_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
launcher=$!
for _ in $(seq 1 50); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
        break
    fi
    sleep 0.1
done
"$KIV_A11Y_TEST" "$KIV_A11Y_KIV"
status=$?
kill "$launcher" 2>/dev/null
wait "$launcher" 2>/dev/null
exit $status
'

log=$(mktemp /tmp/kiv-a11y.XXXXXX)
DISPLAY="$KIV_XVFB_DISPLAY" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb \
    NO_AT_BRIDGE=0 XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/kiv-a11y-run.XXXXXX)}" \
    KIV_BUS_LAUNCHER="$bus_launcher" KIV_A11Y_TEST="$test_program" KIV_A11Y_KIV="$kiv" \
    timeout --kill-after=5 "$limit" dbus-run-session -- bash -c "$inside" 2>"$log"
status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "--- stderr of the run (last lines)"
    tail -n 20 "$log"
    rm -f "$log"
    fail "stopped after $limit s"
fi
if [ "$status" != 0 ]; then
    echo "--- stderr of the run (last lines)"
    tail -n 20 "$log"
    rm -f "$log"
    fail "exit status $status"
fi
rm -f "$log"
echo "a11y test: PASSED"
