#!/bin/sh
# Compiles the program's GLSL files with the reference front end, so that a shader
# that a driver would reject fails the build instead of the start-up. The light-shaft
# program is checked as the program compiles it, with the constants it is given
# (build/shader_source, which this builds).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi
cmake --build "$build" --target shader_source >/dev/null || exit 1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
status=0
check() {
    file="$root/ressources/$2"
    if [ "${3:-}" = with-constants ]; then
        "$build/shader_source" "$file" > "$scratch/$2" || { status=1; return; }
        file="$scratch/$2"
    fi
    if glslangValidator -S "$1" "$file"; then
        echo "ok: $2"
    else
        echo "FAILED: $2" >&2
        status=1
    fi
}
check vert vert_simpleTexture.glsl
check frag frag_simpleTexture.glsl with-constants
exit $status
