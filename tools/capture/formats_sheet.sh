#!/usr/bin/env bash
# One contact sheet of models of every format read through assimp, from Debian's
# assimp-testmodels: each file a row, as quorvel-capture shows it at the start, 30 s
# and 60 s in, beside the picture f3d (the desktop viewer) writes of the same file.
#
#   bash tools/capture/formats_sheet.sh [SHEET.png]     # default: build/formats_sheet.png
#
# Needs a build (BUILD_DIR, default build), ImageMagick's montage, f3d and the test
# models (the test packages). Runs headless on a private Xvfb; a file one of the two
# programs cannot show gets a frame saying so.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
build="${BUILD_DIR:-build}"
sheet="${1:-$build/formats_sheet.png}"
models=/usr/share/assimp/models

# path below the models' folder, and the up axis of the file.
files=(
    "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb +Y"
    "glTF2/BoxTextured-glTF/BoxTextured.gltf +Y"
    "glTF2/ClearCoat-glTF/ClearCoatTest.gltf +Y"
    "STL/Spider_binary.stl +Z"
    "STL/Spider_ascii.stl +Z"
    "STL/3DSMaxExport.STL +Z"
    "PLY/Wuson.ply +Y"
    "PLY/cube_uv.ply +Y"
    "Collada/duck.dae +Y"
    "Collada/teapots.DAE +Y"
    "3DS/test1.3ds +Y"
    "3DS/fels.3ds +Y"
    "FBX/spider.fbx +Y"
    "FBX/huesitos.fbx +Y"
    "OFF/Wuson.off +Y"
)

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf 'at 1 shoot shot.png\nat 1 quit\n' >"$out/shot.script"
# A grey frame with a word, for a picture a program did not write.
missing() { convert -size 1024x768 xc:gray30 -fill white -pointsize 60 -gravity center \
    -annotate 0 "$2" "$1"; }

tiles=()
row=0
for entry in "${files[@]}"; do
    read -r file up <<<"$entry"
    row=$((row + 1))
    for seconds in 0 30 60; do
        tile="$out/$row-$seconds.png"
        if env -u DISPLAY -u XAUTHORITY "$build/quorvel-capture" --script "$out/shot.script" \
            --start-ms $((seconds * 1000)) --up "$up" --out "$out" "$models/$file" \
            >"$out/log" 2>&1 && [ -f "$out/shot.png" ]; then
            mv "$out/shot.png" "$tile"
        else
            missing "$tile" "not shown"
        fi
        tiles+=(-label "$(basename "$file") ${seconds} s" "$tile")
    done
    tile="$out/$row-f3d.png"
    if xvfb-run -a -s "-screen 0 1280x1024x24" f3d --dry-run --quiet --up="$up" \
        --resolution=1024,768 --output="$tile" "$models/$file" >/dev/null 2>&1 &&
        [ -f "$tile" ]; then :; else missing "$tile" "f3d: not shown"; fi
    tiles+=(-label "f3d" "$tile")
done
montage "${tiles[@]}" -tile 4x -geometry 320x240+4+4 -font DejaVu-Sans -pointsize 14 -depth 8 "$sheet"
echo "$sheet"
