#!/bin/sh
# Compiles the program's GLSL files with the reference front end, so that a shader
# that a driver would reject fails the build instead of the start-up.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
check() {
    if glslangValidator -S "$1" "$root/ressources/$2"; then
        echo "ok: $2"
    else
        echo "FAILED: $2" >&2
        status=1
    fi
}
check vert vert_simpleTexture.glsl
check frag frag_simpleTexture.glsl
exit $status
