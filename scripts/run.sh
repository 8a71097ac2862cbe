#!/usr/bin/env bash
# Builds Kiv and starts it. Without a display it runs the program under Xvfb,
# saves a screenshot of the screen and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kiv

program=build/release/app/qt/kiv
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program"
fi

. scripts/xvfb.sh
trap kiv_stop_xvfb EXIT
kiv_ensure_display
shot="${KIV_SCREENSHOT:-$PWD/build/kiv-screenshot.png}"
"$program" &
pid=$!
# Give the window time to map and paint.
for _ in $(seq 1 50); do
    xwininfo -root -tree 2>/dev/null | grep -q "Kiv по История" && break
    sleep 0.2
done
sleep 1
import -window root "$shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "No display: ran Kiv under Xvfb; screenshot saved to $shot"
