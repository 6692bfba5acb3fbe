#!/usr/bin/env bash
# tools/valgrind/memcheck.sh [SCRIPT]: the engine under valgrind memcheck with the
# shipped scene for the 300 frames of tools/valgrind/frames.script (quorvel-capture:
# the program's own start-up and frame loop). Errors in the GL driver, LLVM and the X
# libraries are suppressed by library (memcheck.supp); any other error or lost block
# fails the run. llvmpipe is slow under valgrind: expect tens of minutes.
# BUILD_DIR picks the build (default: build-valgrind, RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build-valgrind}"
script="${1:-tools/valgrind/frames.script}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF \
    -DQUORVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel-capture >/dev/null

out="$build/memcheck"
rm -rf "$out"
mkdir -p "$out"
log="$out/memcheck.log"
echo "memcheck: $script; log in $log"
status=0
# Without DISPLAY the tool starts its own Xvfb (not traced by valgrind). One
# rasteriser thread: under valgrind more threads only add switching. SDL_Quit closes
# the display and Mesa unloads its driver before the leak check; keeping the debug
# information of unloaded code keeps the driver's name on its frames, which the
# suppressions match.
env -u DISPLAY -u XAUTHORITY LP_NUM_THREADS=0 valgrind --tool=memcheck --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --num-callers=40 --keep-debuginfo=yes --suppressions=tools/valgrind/memcheck.supp \
    --log-file="$log" \
    "$build/quorvel-capture" --script "$script" --out "$out" >"$out/transcript.txt" 2>&1 ||
    status=$?
grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:' "$log" | sed -E 's/^==[0-9]+== /memcheck: /'
if [ $status -ne 0 ]; then
    echo "memcheck: FAILED (status $status); see $log"
    exit 1
fi
grep -q 'Ending bsp.' "$out/transcript.txt" || { echo "memcheck: FAILED: the run did not end"; exit 1; }
echo "memcheck: OK"
