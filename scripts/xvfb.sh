# Sourced by the scripts that need an X display.
#
# kiv_start_xvfb: starts a fresh Xvfb on a free display number and waits until
# it answers; sets KIV_XVFB_DISPLAY (":N") and KIV_XVFB_PID.
# kiv_ensure_display: keeps $DISPLAY when it answers, otherwise starts Xvfb
# and exports DISPLAY.
# kiv_stop_xvfb: stops the Xvfb started here, if any; call it from the
# caller's exit trap.

kiv_start_xvfb() {
    local n i
    for n in $(seq 90 180); do
        if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
            # -noreset: otherwise the server restarts when the probe below
            # disconnects, and the next client is refused for a moment.
            Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
            KIV_XVFB_PID=$!
            for i in $(seq 1 50); do
                # Another script may have taken the number a moment before:
                # this Xvfb then ends, and the next number is tried.
                kill -0 "$KIV_XVFB_PID" 2>/dev/null || break
                if DISPLAY=":${n}" xdpyinfo >/dev/null 2>&1 && kill -0 "$KIV_XVFB_PID" 2>/dev/null; then
                    KIV_XVFB_DISPLAY=":${n}"
                    return 0
                fi
                sleep 0.1
            done
            if kill -0 "$KIV_XVFB_PID" 2>/dev/null; then
                echo "Xvfb did not start on :${n}" >&2
                return 1
            fi
        fi
    done
    echo "no free display number for Xvfb" >&2
    return 1
}

kiv_ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    kiv_start_xvfb || return 1
    export DISPLAY="$KIV_XVFB_DISPLAY"
}

kiv_stop_xvfb() {
    if [ -n "${KIV_XVFB_PID:-}" ]; then
        kill "$KIV_XVFB_PID" 2>/dev/null || true
        KIV_XVFB_PID=""
    fi
}
