#!/usr/bin/env bash
# Builds the OBJ/MTL reader fuzzer with clang and libFuzzer, without the CMake build,
# and runs it for the given number of seconds (default 60). Fails on any crash, leak
# or sanitizer report. Extra arguments go to libFuzzer (for example -jobs=8).
set -euo pipefail

seconds="${1:-60}"
shift || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${QUORVEL_FUZZ_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++-14}"
mkdir -p "$out/objects" "$out/corpus"

# The CPU-only core, as the CMake build groups it, with a stub in place of the texture
# loader.
sources=("$root"/src/camera/*.cpp "$root"/src/model/*.cpp "$root"/src/bsp/*.cpp
         "$root/src/app/frame_state.cpp" "$root/src/app/resources.cpp"
         "$root"/tests/fuzz/*.cpp)
flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$root/src" -I/usr/include/SDL)

objects=()
for source in "${sources[@]}"; do
    case "$source" in */src/bsp/model_draw.cpp) continue ;; esac
    [ -f "$source" ] || continue
    name="$(echo "${source#$root/}" | tr '/' '_')"
    object="$out/objects/${name%.cpp}.o"
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ] ||
       [ -n "$(find "$root/src" "$root/tests/fuzz" -name '*.h' -newer "$object" -print -quit)" ]; then
        "$cxx" "${flags[@]}" -c "$source" -o "$object"
    fi
    objects+=("$object")
done
"$cxx" "${flags[@]}" "${objects[@]}" -o "$out/obj_mtl_fuzzer"

# Seeds stay untouched in the repository; new inputs collect in the build directory.
cp -n "$root"/tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
cd "$out"
./obj_mtl_fuzzer -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/tests/fuzz/obj_mtl.dict" -print_final_stats=1 "$@" "$out/corpus"
