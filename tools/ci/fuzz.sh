#!/usr/bin/env bash
# Builds the OBJ/MTL reader fuzzer with clang and libFuzzer over the CPU library as
# CMake builds it for the program (its own build directory, the library instrumented),
# and runs it for the given number of seconds (default 60). Fails on any crash, leak
# or sanitizer report. Extra arguments go to libFuzzer (for example -jobs=8).
set -euo pipefail

seconds="${1:-60}"
shift || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${QUORVEL_FUZZ_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++-14}"
cc="${CC_FUZZ:-${cxx/clang++/clang}}"
mkdir -p "$out/corpus"

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DQUORVEL_SANITIZE=fuzzer-no-link,address,undefined -DQUORVEL_FUZZ=ON \
    -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build "$out" --target obj_mtl_fuzzer -j"$(nproc)"

# Seeds stay untouched in the repository; new inputs collect in the build directory.
cp -n "$root"/tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
cd "$out"
./tests/fuzz/obj_mtl_fuzzer -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/tests/fuzz/obj_mtl.dict" -print_final_stats=1 "$@" "$out/corpus"
