#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo from the repository root.
# Without a display it runs the demo under Xvfb for a few seconds, ends it with q
# and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
ensure_packages "$QUORVEL_RUN_PACKAGES"

build="${QUORVEL_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel

if has_display; then
    exec "./$build/quorvel"
fi

shot="$PWD/$build/screenshot.png"
seconds="${QUORVEL_DEMO_SECONDS:-6}"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "./$3/quorvel" &
    pid=$!
    for _ in $(seq 1 600); do
        xdotool search --name "^Quorvel$" >/dev/null 2>&1 && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    sleep "$1"
    import -window root "$2"
    # The program reads the key state once a frame: hold q across a few frames.
    xdotool mousemove 512 384 keydown q
    sleep 0.5
    xdotool keyup q
    wait $pid
' demo "$seconds" "$shot" "$build"
echo "Screenshot: $shot"
