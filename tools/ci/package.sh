#!/usr/bin/env bash
# The Debian package as a user gets it: configured and built in a build folder of its
# own, made by `cpack -G DEB` with its dependencies from the linked libraries, checked
# by lintian (no error, the binaries hardened) and desktop-file-validate, unpacked with
# dpkg-deb -x into a temporary root and started from another directory, headless. The
# program must read every data file from the unpacked root and show the scene: F12's
# screenshot is neither mostly black nor mostly one flat colour, and the capture tool's
# first frame matches the reference frame of the capture tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
. tools/lib/packages.sh
ensure_packages "$QUORVEL_TEST_PACKAGES"
build="$root/${QUORVEL_PACKAGE_BUILD_DIR:-build-package}"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/quorvel_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || fail "cpack: $(cat "$build/cpack.log")"
debs=("$build"/quorvel_*.deb)
deb="${debs[0]}"
echo "package: $deb"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
case "$depends" in
*libsdl1.2debian*libsdl-image1.2* | *libsdl-image1.2*libsdl1.2debian*) ;;
*) fail "the dependencies do not name the SDL libraries the program links" ;;
esac
# Errors fail the check, and so do binaries built without the hardening flags; the
# other warnings and notes are printed.
status=0
report="$(lintian --fail-on error --display-info "$deb" 2>&1)" || status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"
if grep -E "hardening-no-(bindnow|fortify-functions)" <<<"$report"; then
    fail "the binaries are built without the hardening flags"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quorvel.desktop" ||
    fail "desktop-file-validate"
data="$work/root/usr/share/quorvel/ressources/"

# The program from a folder without ressources/: a window, F12 once the scene is up,
# then q.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    . "$1"
    "$2" >log 2>&1 &
    pid=$!
    wait_for_window $pid || true
    sleep 2
    hold_key F12
    for _ in $(seq 1 100); do
        ls screenshots/*.png >/dev/null 2>&1 && break
        sleep 0.1
    done
    hold_key q
    wait $pid
' run "$root/tools/lib/window.sh" "$work/root/usr/bin/quorvel" ||
    fail "the program ended with status $?: $(cat log)"
grep -q "^Loading OBJ file:'${data}TENSO.OBJ'.$" log || fail "the models were not read from $data: $(cat log)"
if grep -q "Could not\|No resource directory" log; then fail "files missing: $(cat log)"; fi
shots=(screenshots/*.png)
[ -f "${shots[0]}" ] || fail "F12 saved no screenshot: $(cat log)"
[ "$(identify -format '%wx%h' "${shots[0]}")" = 1024x768 ] || fail "the screenshot is not 1024x768"
cp "${shots[0]}" "$build/package-screenshot.png"
"$build/frame_check" "${shots[0]}" || fail "the screenshot does not show the scene"

# The capture tool, when the package has it: its first frame is the reference one.
if [ -x "$work/root/usr/bin/quorvel-capture" ]; then
    printf 'at 1 shoot start.png\n' >start.script
    env -u DISPLAY -u XAUTHORITY "$work/root/usr/bin/quorvel-capture" --script start.script \
        --out . >capture.log 2>&1 || fail "quorvel-capture: $(cat capture.log)"
    # As the capture tests allow: at most 0.1 % of the pixels off by more than 2 %.
    differing="$(compare -metric AE -fuzz 2% start.png "$root/tests/tools/references/start.png" \
        null: 2>&1 || true)"
    [ "${differing%%.*}" -le 786 ] 2>/dev/null ||
        fail "the packaged capture tool's first frame differs from the reference in $differing pixels"
    echo "capture tool: the first frame matches the reference ($differing pixels differ)"
fi
echo "ok: the package passes lintian and shows the scene (F12's frame: $build/package-screenshot.png)"
