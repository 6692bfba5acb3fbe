#!/usr/bin/env bash
# The demo as on a machine that has only the run packages: in a private mount
# namespace the headers and CMake package files of the test-only packages are hidden
# (a tmpfs over each of their folders, an empty file over each of their loose
# headers, the X11 extension headers without XTest.h), then the whole default build
# is configured and built in a build folder of its own and the README's demo command
# runs headless on it. Fails when any of it needs a test-only package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${QUORVEL_FRESH_BUILD_DIR:-build-run-packages}"

if [ "${1:-}" != --hidden ]; then
    # Root gets a mount namespace of its own; anyone else one inside a user namespace.
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --mount --propagation private bash "$0" --hidden
    fi
    exec unshare --map-root-user --mount --propagation private bash "$0" --hidden
fi

test_only="googletest libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libtinyobjloader-dev"
empty="$(mktemp)"
hidden=0
for package in $test_only; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || continue
    while read -r path; do
        case "$path" in
        /usr/include/*/* | /usr/lib/*/cmake/*/* | /usr/src/*/*) ;;
        /usr/include/* | /usr/lib/*/cmake/* | /usr/src/*)
            if [ -d "$path" ]; then
                mountpoint -q "$path" || mount -t tmpfs tmpfs "$path"
            elif [ -f "$path" ]; then
                mount --bind "$empty" "$path"
            fi
            hidden=$((hidden + 1))
            ;;
        esac
    done < <(dpkg -L "$package")
done
extensions=/usr/include/X11/extensions
if [ -f "$extensions/XTest.h" ]; then
    copy="$(mktemp -d)"
    cp -a "$extensions/." "$copy/"
    rm "$copy/XTest.h"
    mount --bind "$copy" "$extensions"
    hidden=$((hidden + 1))
fi
echo "hidden: $hidden folders and headers of the test-only packages"

cd "$root"
rm -rf "$build"
configure_log="$(mktemp)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release 2>&1 >/dev/null | tee "$configure_log"
if ! grep -q "The tests left out" "$configure_log"; then
    echo "FAILED: configure did not leave the tests out with the test packages hidden" >&2
    exit 1
fi
cmake --build "$build" -j"$(nproc)" >/dev/null

# The demo command itself, headless, on the build above.
unset DISPLAY
QUORVEL_BUILD_DIR="$build" QUORVEL_DEMO_SECONDS=2 bash tools/demo.sh
size="$(identify -format '%wx%h' "$build/screenshot.png")"
if [ "$size" != 1024x768 ]; then
    echo "FAILED: the demo's screenshot is $size, not 1024x768" >&2
    exit 1
fi
echo "ok: the demo configures, builds and runs with the run packages alone"
