# Sourced: gives the calling script a display. Uses $DISPLAY when there is
# one, otherwise starts Xvfb on a free display number and stops it on exit.
kiv_ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
            Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            KIV_XVFB_PID=$!
            export DISPLAY=":${n}"
            trap 'kill "${KIV_XVFB_PID}" 2>/dev/null || true' EXIT
            local i
            for i in $(seq 1 50); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            echo "Xvfb did not start on :${n}" >&2
            return 1
        fi
    done
    echo "no free display number for Xvfb" >&2
    return 1
}
