#!/usr/bin/env bash
# Rewrites the reference frames of the capture tests (tests/tools/references/*.png)
# from the scene in ressources/ and the current engine. Run it after a deliberate
# change of the picture, look at the new images, and commit them with that change.
# BUILD_DIR picks the build to use (default: build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build}"
references=tests/tools/references

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel-capture

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# No DISPLAY: the tool starts a private Xvfb, as the tests do, so that the images do
# not depend on the user's screen.
run() { env -u DISPLAY -u XAUTHORITY "$build/quorvel-capture" "$@" >"$out/log" 2>&1 || {
    cat "$out/log"
    exit 1
}; }
run --script "$references/frames.script" --out "$out/frames"
run --script "$references/copy_path.script" --out "$out/copy" --no-fbo

for file in start drifted keys paused; do cp "$out/frames/$file.png" "$references/"; done
for file in copy_start copy_drifted; do cp "$out/copy/$file.png" "$references/"; done
echo "Wrote:"
ls -l "$references"/*.png
