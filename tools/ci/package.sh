#!/usr/bin/env bash
# The Debian package as a user gets it. Made twice, dated by the last commit
# (SOURCE_DATE_EPOCH): in a build folder of its own under a umask that keeps everything
# it makes private, and from a copy of the sources at another path under the usual
# umask; the two must be the same bytes. Checked by lintian (nothing above its notes,
# the binaries hardened), desktop-file-validate and appstreamcli; `cmake --install`
# under the private umask must give the same modes. Then unpacked with dpkg-deb -x into
# a temporary root and run headless from a home of its own, in a folder whose
# ressources/ is empty: the program must read every data file from the unpacked root and
# show the scene, F12 must save into the home's pictures folder, the desktop entry must
# open the model file it is given, and the capture tool's first frame must match the
# reference frame of the capture tests.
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

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null)" ||
        fail "not a git checkout: set SOURCE_DATE_EPOCH to date the package"
fi
export SOURCE_DATE_EPOCH

# make_package SOURCE BUILD: the package of SOURCE, configured and built in BUILD.
make_package() {
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF \
        >/dev/null
    cmake --build "$2" -j"$(nproc)" >/dev/null
    rm -f "$2"/quorvel_*.deb
    (cd "$2" && cpack -G DEB >cpack.log 2>&1) || fail "cpack: $(cat "$2/cpack.log")"
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(umask 077 && make_package "$root" "$build")
debs=("$build"/quorvel_*.deb)
deb="${debs[0]}"
echo "package: $deb"

# The sources as they are now (what git tracks or would), their files private, at
# another path.
copy="$work/other path/quorvel"
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
    tar -c --null --ignore-failed-read -T - -f - 2>/dev/null |
    (umask 077 && tar -x --no-same-permissions -C "$copy")
(umask 022 && make_package "$copy" "$copy/build-package")
others=("$copy/build-package"/quorvel_*.deb)
if ! cmp -s "$deb" "${others[0]}"; then
    cp "${others[0]}" "$build/quorvel-other-path.deb"
    fail "two builds of the same sources differ: $deb and $build/quorvel-other-path.deb"
fi
echo "the same bytes from $copy under umask 022 ($(stat -c %s "$deb") bytes)"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends); Suggests: $(dpkg-deb -f "$deb" Suggests)"
case "$depends" in
*libsdl1.2debian*libsdl-image1.2* | *libsdl-image1.2*libsdl1.2debian*) ;;
*) fail "the dependencies do not name the SDL libraries the program links" ;;
esac
# Errors and warnings fail the check, and so do binaries built without the hardening
# flags; notes and pedantic remarks are printed.
status=0
report="$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1)" || status=$?
grep -v "running with root privileges" <<<"$report" || true
if grep -E "hardening-no-(bindnow|fortify-functions)" <<<"$report"; then
    fail "the binaries are built without the hardening flags"
fi
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop-file-validate "$share/applications/quorvel.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >/dev/null ||
    fail "appstreamcli: $(appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml)"
# Each manual page in the folder of its section, dated by the package's date.
day="$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)"
for page in "$share"/man/man*/*.gz; do
    section="$(basename "$(dirname "$page")")"
    zcat "$page" | head -1 | grep -q "^\.TH [A-Z-]* ${section#man} \"$day\" " ||
        fail "$page: $(zcat "$page" | head -1) is not section ${section#man} dated $day"
done

(umask 077 && cmake --install "$build" --prefix "$work/prefix" >/dev/null)
wrong="$(find "$work/prefix" \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \))"
[ -z "$wrong" ] || fail "cmake --install under umask 077 leaves other modes: $wrong"

# The program in a home of its own, from a folder whose ressources/ is empty: a window,
# F12 once the scene is up, then q.
home="$work/home"
mkdir -p "$home/ressources"
cd "$home"
xvfb-run -a -s "-screen 0 1024x768x24" env -u XDG_CONFIG_HOME HOME="$home" bash -c '
    . "$1"
    "$2" >log 2>&1 &
    pid=$!
    wait_for_window $pid || true
    sleep 2
    hold_key F12
    for _ in $(seq 1 100); do
        ls Pictures/*.png >/dev/null 2>&1 && break
        sleep 0.1
    done
    hold_key q
    wait $pid
' run "$root/tools/lib/window.sh" "$work/root/usr/bin/quorvel" ||
    fail "the program ended with status $?: $(cat log)"
data="$share/quorvel/ressources/"
grep -q "^Loading OBJ file:'${data}TENSO.OBJ'.$" log || fail "the models were not read from $data: $(cat log)"
if grep -q "Could not\|No resource directory" log; then fail "files missing: $(cat log)"; fi
shots=("$home"/Pictures/*.png)
[ -f "${shots[0]}" ] || fail "F12 saved no screenshot in $home/Pictures: $(cat log)"
grep -qF "Screenshot saved: ${shots[0]}" log || fail "F12 did not say where it saved: $(cat log)"
[ "$(identify -format '%wx%h' "${shots[0]}")" = 1024x768 ] || fail "the screenshot is not 1024x768"
cp "${shots[0]}" "$build/package-screenshot.png"
"$build/frame_check" "${shots[0]}" || fail "the screenshot does not show the scene"

# The desktop entry, as a file manager starts it for a model file.
mkdir "$home/my models"
model="$home/my models/a cube.obj"
printf 'v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n%s\n' \
    'f 1 2 3 4' 'f 5 8 7 6' 'f 1 5 6 2' 'f 2 6 7 3' 'f 3 7 8 4' 'f 5 1 4 8' >"$model"
xvfb-run -a -s "-screen 0 1024x768x24" env HOME="$home" PATH="$work/root/usr/bin:$PATH" bash -c '
    . "$1"
    gio launch "$2" "$3" >launch.log 2>&1
    for _ in $(seq 1 600); do
        xdotool search --name "^Quorvel$" >/dev/null 2>&1 && break
        sleep 0.1
    done
    hold_key q
    for _ in $(seq 1 300); do
        grep -q "^Ending bsp.$" launch.log && break
        sleep 0.1
    done
' run "$root/tools/lib/window.sh" "$share/applications/quorvel.desktop" "$model"
grep -qF "Loading OBJ file:'$model'" launch.log && grep -q "^Ending bsp.$" launch.log ||
    fail "the desktop entry did not open $model: $(cat launch.log)"
echo "desktop entry: opened '$model'"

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
