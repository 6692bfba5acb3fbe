#!/usr/bin/env bash
# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan. Only the test programs and the two programs they start are built.
# Leaks are suppressed inside the GL driver and the X and SDL libraries only, by
# library name (tools/ci/lsan.supp); any report in our code fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-asan
jobs="$(nproc)"

# At exit SDL closes the display and Mesa unloads its driver, before the leak check
# runs: the driver's globals are no longer scanned and whatever they held would be
# reported, from a module that has no name left to suppress it by. Linking the
# driver and its GLX vendor library into the programs keeps both loaded to the end.
# The driver's file carries the soname libgallium_dri.so, which only a link in a
# directory of our own gives it.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
glx=$(ls /usr/lib/*/libGLX_mesa.so.0 2>/dev/null | head -n 1)
pin_flags=""
if [ -n "$driver" ] && [ -n "$glx" ]; then
    mkdir -p "$build/pinned-gl"
    ln -sf "$driver" "$build/pinned-gl/$(objdump -p "$driver" | sed -n 's/^ *SONAME *//p')"
    pin_flags="-Wl,--no-as-needed $driver $glx -Wl,--as-needed -Wl,-rpath,$PWD/$build/pinned-gl"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=address,undefined \
    -DQUORVEL_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS="$pin_flags" >/dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \(test_[a-z_]*\)$/\1/p')
cmake --build "$build" -j"$jobs" --target quorvel quorvel-capture $targets

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitized programs are several times slower; no single test may hang the run.
# Two identical captures in a row test the driver's determinism, not our memory use:
# the normal run has them.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 \
    -E 'CaptureReference\.TwoRunsWriteIdenticalBytes'

