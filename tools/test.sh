#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and program tests,
# then the checks in tools/ci/ (shader validation, fuzzing, the package, the demo
# without the test packages, sanitizers, soak, the web page).
# QUORVEL_QUICK=1 runs only the unit and program tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
ensure_packages "$QUORVEL_TEST_PACKAGES"

jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"

# -noreset: the server would otherwise reset whenever its last client leaves, and
# refuse the tests that connect during the reset; with tests that run on X servers
# of their own such gaps are common.
run_x() {
    if has_display; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; fi
}

run_x ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${QUORVEL_QUICK:-0}" != 1 ]; then
    for check in tools/ci/*.sh; do
        [ -e "$check" ] || continue
        echo "== $check"
        run_x bash "$check"
    done
fi
echo "All tests passed."
