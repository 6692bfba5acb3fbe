#!/usr/bin/env bash
# Cuts the program's icon from a frame of the scene, drawn by quorvel-capture: the view
# turned up towards the light, so that the shafts stream through the leaves, and a
# square around the light scaled to each size of the icon theme. Rewrites
# packaging/icons/; look at the images and commit them. BUILD_DIR picks the build to
# use (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel-capture

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'at 1 drag -35 45\nat 3 shoot light.png\nat 3 quit\n' >"$work/icon.script"
# No DISPLAY: a private Xvfb, so that the frame does not depend on the user's screen.
env -u DISPLAY -u XAUTHORITY "$build/quorvel-capture" --script "$work/icon.script" \
    --out "$work" >"$work/log" 2>&1 || {
    cat "$work/log"
    exit 1
}
mkdir -p packaging/icons
rm -f packaging/icons/quorvel-*.png
for size in 16 32 48 64 128 256; do
    # -strip: no time stamps in the file, so that a rerun writes the same bytes.
    convert "$work/light.png" -crop 560x560+210+0 +repage -resize "${size}x${size}" -strip \
        "packaging/icons/quorvel-$size.png"
done
echo "Wrote:"
ls -l packaging/icons/
