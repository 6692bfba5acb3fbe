#!/usr/bin/env bash
# The package as a Debian 12 user meets it, in a fresh root that debootstrap makes
# (minbase: nothing but what apt needs) from a Debian mirror: apt installs the .deb,
# whose Depends and Recommends must resolve there; a user who is not root runs the
# program from $HOME with an empty ressources/ there and sees the scene (F12's
# screenshot, which must land in ~/Pictures), opens a model file through the desktop
# entry (gio launch) and makes a capture; then the package is purged, and the root must
# be as it was before the package came (installed and purged once before, so that what
# its dependencies leave is there already), but for logs and caches; with its
# dependencies gone too, no file may bear or hold its name. Needs root and a mirror;
# takes a few minutes. The pictures are kept in build-debian-root/ to look at.
#
#   sudo bash tools/debian_root_check.sh [PACKAGE.deb]
#
# Without a package it makes one with tools/ci/package.sh. QUORVEL_DEBIAN_MIRROR picks
# the mirror (http://deb.debian.org/debian by default). The root's base system is kept
# as a tarball in build-debian-root/, so that later runs start from the same base
# without fetching it again (delete the tarball for a newer one).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/build-debian-root"
mirror="${QUORVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root: debootstrap and chroot need it"
command -v debootstrap >/dev/null || fail "needs debootstrap (apt-get install debootstrap)"
if [ $# -ge 1 ]; then
    deb="$(realpath "$1")"
else
    bash "$repo/tools/ci/package.sh"
    debs=("$repo"/build-package/quorvel_*.deb)
    deb="${debs[0]}"
fi
[ -f "$deb" ] || fail "no package $deb"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

root="$(mktemp -d "$out/root.XXXXXX")"
# The root's own / must be open to its users.
chmod 0755 "$root"
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

base="$out/bookworm-minbase.tgz"
if [ ! -f "$base" ]; then
    echo "== debootstrap: fetching the base system from $mirror"
    debootstrap --variant=minbase --make-tarball="$base" bookworm "$root/fetch" "$mirror" \
        >"$out/debootstrap.log" 2>&1 || fail "debootstrap --make-tarball: $(tail "$out/debootstrap.log")"
    rm -rf "$root/fetch"
fi
echo "== debootstrap: a fresh root in $root"
debootstrap --variant=minbase --unpack-tarball="$base" bookworm "$root" "$mirror" \
    >"$out/debootstrap.log" 2>&1 || fail "debootstrap: $(tail "$out/debootstrap.log")"
for fs in proc dev dev/pts sys; do
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"

# in_root COMMAND...: as root in the root; as_user COMMAND...: as the user ana there,
# with an environment of a login's own.
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    LANG=C.UTF-8 "$@"; }
as_user() { chroot --userspec="$user" "$root" env -i HOME=/home/ana USER=ana LOGNAME=ana \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 bash -c "cd && $1"; }

# Every path of the root with its type and mode, and every file's checksum, but for
# what a run changes in any case: logs, caches, apt's and dpkg's own books (not the
# packages' files lists), the homes, the temporary folders and the kernel's.
snapshot() {
    local prune=() path
    for path in proc sys dev run tmp var/tmp home root var/log var/cache var/lib/apt \
        var/lib/dpkg/{status,status-old,available,available-old,lock,lock-frontend} \
        var/lib/dpkg/{triggers,updates}; do
        prune+=(-path "./$path" -prune -o)
    done
    (cd "$root" && find . -xdev "${prune[@]}" -printf '%y %m %p\n' &&
        find . -xdev "${prune[@]}" -type f -print0 | xargs -0 -r md5sum) | sort
}

echo "== apt: the tools this check drives the program with"
in_root apt-get update -qq >"$out/apt.log" 2>&1 || fail "apt-get update: $(tail "$out/apt.log")"
# xdotool presses the keys; gio launches the desktop entry.
in_root apt-get install -y -qq --no-install-recommends xdotool libglib2.0-bin >>"$out/apt.log" 2>&1 ||
    fail "apt-get install of the check's tools: $(tail "$out/apt.log")"
in_root useradd -m -s /bin/bash ana
user="$(in_root id -u ana):$(in_root id -g ana)"

# install_package: apt installs the package with what it depends on and recommends.
install_package() {
    cp "$deb" "$root/tmp/quorvel.deb"
    in_root apt-get install -y -qq /tmp/quorvel.deb >>"$out/apt.log" 2>&1 ||
        fail "apt-get install ./quorvel.deb: $(tail -20 "$out/apt.log")"
    rm "$root/tmp/quorvel.deb"
}
purge_package() {
    in_root apt-get purge -y -qq "$@" quorvel >>"$out/apt.log" 2>&1 ||
        fail "apt-get purge: $(tail "$out/apt.log")"
    ! in_root dpkg-query -W quorvel >/dev/null 2>&1 || fail "dpkg still knows quorvel after the purge"
}

# Installed and purged once, so that what its dependencies' own scripts leave (their
# system users, say) is there before the root is taken down.
echo "== apt: the package, with its Depends and Recommends, and its purge"
install_package
in_root dpkg-query -W -f='${Status}\n' xvfb | grep -q "install ok installed" ||
    fail "apt did not install the recommended xvfb"
purge_package
before="$(snapshot)"
echo "== apt: the package again"
install_package
in_root dpkg -L quorvel >"$out/package-files.log"
unreadable="$(in_root find /usr -path '*quorvel*' ! -perm -o+r -print)"
[ -z "$unreadable" ] || fail "installed, but not readable for every user: $unreadable"

echo "== the program, as ana, from \$HOME with an empty ressources/"
cp "$repo/tools/lib/window.sh" "$root/tmp/window.sh"
chmod 0644 "$root/tmp/window.sh"
as_user 'mkdir ressources && xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    . /tmp/window.sh
    quorvel >run.log 2>&1 &
    pid=\$!
    wait_for_window \$pid || true
    sleep 2
    hold_key F12
    for _ in \$(seq 1 100); do ls Pictures/*.png >/dev/null 2>&1 && break; sleep 0.1; done
    hold_key q
    wait \$pid"' || fail "the program ended with status $?: $(cat "$root/home/ana/run.log")"
log="$root/home/ana/run.log"
cp "$log" "$out/run.log"
grep -q "^Loading OBJ file:'/usr/share/quorvel/ressources/TENSO.OBJ'.$" "$log" ||
    fail "the installed scene was not read: $(cat "$log")"
if grep -q "Could not\|No resource directory" "$log"; then fail "files missing: $(cat "$log")"; fi
shots=("$root"/home/ana/Pictures/quorvel-*.png)
[ -f "${shots[0]}" ] || fail "F12 saved nothing in ~/Pictures: $(cat "$log")"
grep -qF "Screenshot saved: /home/ana/Pictures/$(basename "${shots[0]}")" "$log" ||
    fail "F12 did not say where it saved: $(cat "$log")"
cp "${shots[0]}" "$out/f12-screenshot.png"

echo "== the desktop entry, given a model file"
as_user 'mkdir -p "my models" && printf "%s\n" "v -1 0 -1" "v 1 0 -1" "v 1 0 1" "v -1 0 1" \
    "v -1 2 -1" "v 1 2 -1" "v 1 2 1" "v -1 2 1" "f 1 2 3 4" "f 5 8 7 6" "f 1 5 6 2" \
    "f 2 6 7 3" "f 3 7 8 4" "f 5 1 4 8" >"my models/a box.obj"
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    . /tmp/window.sh
    gio launch /usr/share/applications/quorvel.desktop \"\$HOME/my models/a box.obj\" \
        >launch.log 2>&1
    for _ in \$(seq 1 600); do xdotool search --name ^Quorvel\$ >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 2
    hold_key F12
    hold_key q
    for _ in \$(seq 1 300); do grep -q \"^Ending bsp.\$\" launch.log && break; sleep 0.1; done"'
cp "$root/home/ana/launch.log" "$out/launch.log"
grep -qF "Loading OBJ file:'/home/ana/my models/a box.obj'" "$out/launch.log" &&
    grep -q "^Ending bsp.$" "$out/launch.log" ||
    fail "the desktop entry did not open the model: $(cat "$out/launch.log")"
model_shot="$(sed -n 's|^Screenshot saved: /home/ana/Pictures/||p' "$out/launch.log")"
[ -n "$model_shot" ] && cp "$root/home/ana/Pictures/$model_shot" "$out/desktop-entry-model.png"

echo "== the capture tool, without a display"
as_user 'printf "at 1 shoot start.png\nat 1 quit\n" >start.script &&
    quorvel-capture --script start.script --out . >capture.log 2>&1' ||
    fail "quorvel-capture: $(cat "$root/home/ana/capture.log")"
cp "$root/home/ana/start.png" "$out/capture-start.png"
differing="$(compare -metric AE -fuzz 2% "$out/capture-start.png" \
    "$repo/tests/tools/references/start.png" null: 2>&1 || true)"
[ "${differing%%.*}" -le 786 ] 2>/dev/null ||
    fail "the capture's first frame differs from the reference in $differing pixels"

echo "== apt: purge"
purge_package
left="$(diff <(echo "$before") <(snapshot) || true)"
[ -z "$left" ] || fail "the package's install, run and purge leave the root changed:
$left"
# Nor is anything named after it, or naming it, left once its dependencies go too.
in_root apt-get autoremove --purge -y -qq >>"$out/apt.log" 2>&1 ||
    fail "apt-get autoremove: $(tail "$out/apt.log")"
named="$(cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
    -o -path ./home -o -path ./var/log \) -prune -o -iname '*quorvel*' -print)"
[ -z "$named" ] || fail "left after the purge: $named"
naming="$(grep -rlIi quorvel "$root/etc" "$root/usr" "$root/var/lib" || true)"
[ -z "$naming" ] || fail "files that still name the package: $naming"
echo "ok: installed, run as a user, opened through the desktop entry and purged without a trace"
echo "    pictures in $out: f12-screenshot.png, desktop-entry-model.png, capture-start.png"
