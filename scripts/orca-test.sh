#!/usr/bin/env bash
# The Orca test: the real kiv on a fresh Xvfb, with a private D-Bus session,
# its own accessibility bus, speech-dispatcher speaking through espeak-ng into
# libao's null output, and Debian's screen reader Orca at its default
# settings. tests/accessibility/orca_story.py takes a whole test by keyboard
# (xdotool) and checks what Orca spoke after each key, read from Orca's debug
# log.
#
#   scripts/orca-test.sh [preset]     (default: ci; the preset must be built)
#
# Ends with "orca test: PASSED" or "orca test: FAILED (...)" and the exit code
# to match. Every wait is bounded; the whole run is stopped after
# KIV_ORCA_TIMEOUT seconds (default 110). KIV_ORCA_KEEP=1 keeps the work
# folder (Orca's and speech-dispatcher's logs).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-ci}
kiv="${KIV_ORCA_KIV:-$root/build/$preset/app/qt/kiv}"
story="$root/tests/accessibility/orca_story.py"
orca_runner="$root/tests/accessibility/orca_line_buffered.py"
limit=${KIV_ORCA_TIMEOUT:-110}
# Orca's own Python, whatever python3 comes first on the PATH.
python=/usr/bin/python3

fail() {
    echo "orca test: FAILED ($1)"
    exit 1
}

[ -x "$kiv" ] || fail "no $kiv: build the $preset preset first"
bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || fail "no $bus_launcher: install at-spi2-core"
for tool in dbus-run-session orca speech-dispatcher xdotool; do
    command -v "$tool" >/dev/null || fail "no $tool: run scripts/install-deps.sh"
done
"$python" -c 'import pyatspi, speechd' 2>/dev/null || fail "no pyatspi or speechd for Python"

work=$(mktemp -d /tmp/kiv-orca.XXXXXX)
# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
finish() {
    kiv_stop_xvfb
    if [ "${KIV_ORCA_KEEP:-0}" = 1 ]; then
        echo "work folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap finish EXIT
kiv_start_xvfb || fail "Xvfb did not start"

# Everything private: speech-dispatcher finds its socket under the runtime
# folder and its configuration in $work/speechd; libao reads ~/.libao. An audio
# device it cannot open makes speech-dispatcher hang, so there is none.
mkdir -p "$work/home" "$work/run" "$work/config" "$work/speechd/modules" "$work/speechd-log" \
    "$work/orca"
chmod 700 "$work/run"
echo "default_driver=null" >"$work/home/.libao"
cat >"$work/speechd/speechd.conf" <<'CONF'
LogLevel 2
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "bg"
CONF
: >"$work/speechd/modules/espeak-ng.conf"

# Inside the private session: the accessibility bus, speech-dispatcher, Orca,
# then the story, which starts kiv itself. Each is ended by its own id.
inside='
set -u
pids=()
stop_all() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null
        for _ in $(seq 1 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
trap stop_all EXIT
wait_for() {  # tries, command...
    local n=$1
    shift
    for _ in $(seq 1 "$n"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
has_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}
"$KIV_BUS_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
wait_for 50 has_bus || { echo "no accessibility bus" >&2; exit 3; }

speech-dispatcher --run-single --timeout 0 --config-dir "$KIV_WORK/speechd" \
    --log-dir "$KIV_WORK/speechd-log" >"$KIV_WORK/speechd.out" 2>&1 &
pids+=($!)
socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
wait_for 100 test -S "$socket" || { echo "speech-dispatcher did not start" >&2; exit 3; }

"$KIV_PYTHON" "$KIV_ORCA_RUNNER" "$KIV_WORK/orca-debug.log" --user-prefs "$KIV_WORK/orca" \
    >"$KIV_WORK/orca.out" 2>&1 &
pids+=($!)
# The story turns position speaking on at its end (SIGUSR1, orca_line_buffered.py).
export KIV_ORCA_PID=$!

"$KIV_PYTHON" "$KIV_STORY" "$KIV_KIV" "${KIV_STORY%.py}.kiv" "$KIV_WORK/orca-debug.log"
status=$?
trap - EXIT
stop_all
exit $status
'

DISPLAY="$KIV_XVFB_DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/home/.local/share" \
    LANG=C.UTF-8 LANGUAGE=bg LC_ALL= \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0 \
    GTK_MODULES= KIV_BUS_LAUNCHER="$bus_launcher" KIV_WORK="$work" KIV_KIV="$kiv" \
    KIV_STORY="$story" KIV_ORCA_RUNNER="$orca_runner" KIV_PYTHON="$python" PYTHONUNBUFFERED=1 \
    timeout --kill-after=5 "$limit" dbus-run-session -- bash -c "$inside"
status=$?
if [ "$status" != 0 ]; then
    for f in orca.out speechd.out; do
        if [ -s "$work/$f" ]; then
            echo "--- $f (last lines)"
            tail -n 15 "$work/$f"
        fi
    done
fi
[ "$status" = 124 ] || [ "$status" = 137 ] && fail "stopped after $limit s"
[ "$status" = 0 ] || fail "exit status $status"
echo "orca test: PASSED"
