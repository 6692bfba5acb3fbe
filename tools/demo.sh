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
    . tools/lib/window.sh
    "./$3/quorvel" &
    pid=$!
    wait_for_window $pid || true
    sleep "$1"
    import -window root "$2"
    hold_key q
    wait $pid
' demo "$seconds" "$shot" "$build"
echo "Screenshot: $shot"
