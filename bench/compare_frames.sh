#!/bin/bash
# Frame time of this build against another, side by side: runs both builds' frame
# benchmarks in turn, RUNS times each (order alternating), on the same scene, and
# prints for each pass the median over the runs of each build's median (culling on)
# and the ratio of this build to the other.
#
#   bench/compare_frames.sh OTHER_FRAME_BENCH SCENE_DIR [RUNS]
#
# SCENE_DIR holds the ressources/ both draw: its models and images, with the two GLSL
# files of each build's own source tree (the folder that holds its build/), since the
# light-shaft program belongs to the build, not to the scene. A frame benchmark that
# takes no folder (the first release's) draws the scene of its own source tree: give
# that tree as SCENE_DIR. Needs an X display (xvfb-run -a -s "-screen 0 1280x1024x24" ...).
set -euo pipefail
if [ $# -lt 2 ]; then
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
ours="$here/build/bench/frame_bench"
other="$1"
scene="$2"
runs="${3:-5}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# SCENE_DIR's files, linked, with the shader files of the tree that built BENCH.
sceneFor() {
    local tree dir file
    tree="$(cd "$(dirname "$1")/../.." && pwd)"
    dir="$out/scene-$2"
    mkdir -p "$dir/ressources"
    ln -s "$(cd "$scene/ressources" && pwd)"/* "$dir/ressources/"
    for file in vert_simpleTexture.glsl frag_simpleTexture.glsl; do
        if [ -f "$tree/ressources/$file" ]; then ln -sf "$tree/ressources/$file" "$dir/ressources/"; fi
    done
    echo "$dir"
}
scenes[0]="$(sceneFor "$ours" ours)"
scenes[1]="$(sceneFor "$other" other)"

for ((run = 0; run < runs; ++run)); do
    if ((run % 2 == 0)); then order="other ours"; else order="ours other"; fi
    for which in $order; do
        if [ "$which" = ours ]; then bench="$ours" dir="${scenes[0]}"; else bench="$other" dir="${scenes[1]}"; fi
        # An X server refuses connections while it resets after its last client
        # left: a run that found no window is tried again.
        for try in 1 2 3; do
            if "$bench" "$dir" > "$out/$which.$run.txt" 2> "$out/errors.txt"; then break; fi
            if [ "$try" = 3 ]; then cat "$out/errors.txt" >&2; exit 1; fi
            sleep 1
        done
    done
done

# The median (culling on) of each pass in one benchmark's table.
passes() {
    awk '/^occlusion pass/ {print "occlusion", $3} /^shaft image/ {print "shafts", $3}
         /^scene pass/ {print "scene", $3}
         /^post-process/ {print "post-process", $2} /^overlay/ {print "overlay", $2}
         /^whole frame/ {print "whole", $3} /^unsplit frame/ {print "unsplit", $3}' "$1"
}
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf 'Frame ms per pass, median over %d runs of each build (culling on), scene %s\n\n' "$runs" "$scene"
printf '%-14s %10s %10s %8s\n' pass other ours ratio
for pass in occlusion shafts scene post-process overlay whole unsplit; do
    o=$(for f in "$out"/other.*.txt; do passes "$f"; done | awk -v p="$pass" '$1 == p {print $2}' | median)
    u=$(for f in "$out"/ours.*.txt; do passes "$f"; done | awk -v p="$pass" '$1 == p {print $2}' | median)
    # A benchmark of before the unsplit frame or the shaft image prints no such row.
    if [ -z "$o" ] || [ -z "$u" ]; then continue; fi
    printf '%-14s %10.2f %10.2f %8.3f\n' "$pass" "$o" "$u" "$(echo "$u / $o" | bc -l)"
done
grep -h '^polygons per frame\|^texture switches' "$out/other.0.txt" | sed 's/^/other: /'
grep -h '^polygons per frame\|^texture switches' "$out/ours.0.txt" | sed 's/^/ours:  /'
