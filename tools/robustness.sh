#!/usr/bin/env bash
# tools/robustness.sh [CASE...]: the program and the capture tool under conditions too
# slow or too heavy for the test suite: loops of runs on X servers that reset, closed
# standard streams, early Ctrl-Cs, odd output targets, stops during a long load, models
# that are large in odd ways (a line without end, many materials or groups). Each
# case prints one line, "CASE: ok (...)" or "CASE: FAILED (...)", with what it counted;
# the script fails when any case failed. Without arguments every case runs, in the
# order of CASES; QUORVEL_ROBUSTNESS_RUNS=N runs every loop N times instead.
#
# It runs the build in build/ (QUORVEL_BUILD_DIR, relative to the repository or
# absolute, to choose another) and needs Xvfb, xvfb-run, ffmpeg, ImageMagick and GNU
# time (/usr/bin/time, for the memory of the large models' cases).
#
# A new case is a row in CASES and a function case_<name> (dashes as underscores) that
# calls pass or fail once with what it saw; $work is a fresh folder for it.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${QUORVEL_BUILD_DIR:-build}"
[[ "$build" = /* ]] || build="$root/$build"
capture="$build/quorvel-capture"
program="$build/quorvel"

CASES=(
    "xvfb-run-loop|runs of xvfb-run -a quorvel-capture --frames 1: none fails, none says \"Video initialization failed\""
    "plain-xvfb-loop|runs of the tool on one plain Xvfb, which resets whenever its last client leaves"
    "private-xvfb-loop|runs of the tool on the Xvfb it starts itself"
    "program-plain-xvfb|runs of quorvel on a plain Xvfb ended by SIGTERM: status 0, nothing on standard error"
    "closed-streams|the tool with standard streams closed, on its own Xvfb: it ends, status 0, frame written"
    "early-ctrl-c|Ctrl-C to the tool's process group within its first 40 ms: it ends with 130 within 10 s, its Xvfb with it"
    "video-targets|--video to a device node, a FIFO and a link: each stays what it was and gets the video"
    "taken-temporary-names|files named as the old temporary names, v.part.mp4 and shot.png.part, survive a run"
    "screenshots-same-second|two programs pressing F12 in the same second both keep their pictures"
    "stop-during-load|SIGINT, SIGTERM, SIGHUP during the read of a 400 MB model: 130, 143, 129 within 0.5 s, no window"
    "long-line-model|a 3 GB model without a line break: one line says it is too long, status 1, memory within 100 MiB"
    "one-image-many-materials|50 materials on one 4096 x 4096 PNG: the image decoded once, memory within 512 MiB"
    "group-per-face|a \"g\" line before each of a million faces: the first frame, memory within 1 GiB"
    "many-materials|100 000 materials of their own colours, one a face: the first frame, memory within 512 MiB"
)

case_name=""
failures=0
pass() { echo "$case_name: ok ($*)"; }
fail() {
    echo "$case_name: FAILED ($*)"
    failures=$((failures + 1))
}
runs() { echo "${QUORVEL_ROBUSTNESS_RUNS:-$1}"; }

# Seconds since the epoch, with fractions.
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }

# A plain Xvfb, without -noreset, numbered by the server itself; sets plain_display and
# plain_pid. Stopped at the script's end.
plain_pid=""
start_plain_xvfb() {
    [ -n "$plain_pid" ] && return 0
    local fifo="$scratch/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    plain_pid=$!
    local number
    read -r -t 20 number <"$fifo" || number=""
    [ -n "$number" ] || return 1
    plain_display=":$number"
}

# start_plain_xvfb for a case, which fails when the server cannot be had.
need_plain_xvfb() {
    start_plain_xvfb && return 0
    fail "Xvfb did not start"
    return 1
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-robustness-XXXXXX")"
cleanup() {
    [ -n "$plain_pid" ] && kill "$plain_pid" 2>/dev/null && wait "$plain_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# runs_on DISPLAY N: N runs of the tool for one frame with DISPLAY set as given (empty:
# its own Xvfb); counts the runs that failed and those that printed a video line.
runs_on() {
    local display="$1" n="$2" failed=0 lines=0 out
    for _ in $(seq "$n"); do
        out="$(DISPLAY="$display" "$capture" --frames 1 --out "$work" 2>&1)" || failed=$((failed + 1))
        grep -q "Video initialization failed\|Video mode set failed" <<<"$out" && lines=$((lines + 1))
    done
    [ "$failed" -eq 0 ] && [ "$lines" -eq 0 ] && pass "$n runs: 0 failed, 0 video lines" ||
        fail "$n runs: $failed failed, $lines with a video line"
}

case_xvfb_run_loop() {
    local n failed=0 lines=0 unstarted=0 out
    n="$(runs 100)"
    for _ in $(seq "$n"); do
        if ! out="$(xvfb-run -a "$capture" --frames 1 --out "$work" 2>&1)"; then
            # Two xvfb-run -a at once may pick the same number; that server is not ours.
            if grep -q "Xvfb failed to start" <<<"$out"; then
                unstarted=$((unstarted + 1))
                continue
            fi
            failed=$((failed + 1))
        fi
        grep -q "Video initialization failed\|Video mode set failed" <<<"$out" && lines=$((lines + 1))
    done
    local note=""
    [ "$unstarted" -gt 0 ] && note=", $unstarted where xvfb-run's own server did not start"
    [ "$failed" -eq 0 ] && [ "$lines" -eq 0 ] && pass "$n runs: 0 failed, 0 video lines$note" ||
        fail "$n runs: $failed failed, $lines with a video line$note"
}

case_plain_xvfb_loop() {
    need_plain_xvfb || return
    runs_on "$plain_display" "$(runs 50)"
}

case_private_xvfb_loop() {
    runs_on "" "$(runs 50)"
}

case_program_plain_xvfb() {
    need_plain_xvfb || return
    local n failed=0 pid status
    n="$(runs 20)"
    for _ in $(seq "$n"); do
        DISPLAY="$plain_display" "$program" >"$work/out" 2>"$work/err" &
        pid=$!
        sleep 1.5
        kill -TERM "$pid"
        wait "$pid"
        status=$?
        if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! grep -q "^Ending bsp.$" "$work/out"; then
            failed=$((failed + 1))
        fi
    done
    [ "$failed" -eq 0 ] && pass "$n runs: 0 failed" || fail "$n runs: $failed failed"
}

case_closed_streams() {
    local failed="" redirections status
    for redirections in ">&- 2>&-" "<&- >&- 2>&-" "2>&-"; do
        rm -f "$work"/*.png
        DISPLAY= timeout -k 1 30 sh -c "exec \"\$0\" \"\$@\" $redirections" \
            "$capture" --frames 2 --shoot-every 2 --out "$work" >/dev/null
        status=$?
        [ "$status" -eq 0 ] && [ -f "$work/frame-000002.png" ] ||
            failed="$failed '$redirections': status $status;"
    done
    [ -z "$failed" ] && pass "3 ways of closing: each ran to its end" || fail "$failed"
}

case_early_ctrl_c() {
    local n
    n="$(runs 100)"
    # Job control: each run a process group of its own, as an interactive shell makes
    # one, with SIGINT at its default (background commands of a script ignore it). The
    # shell's notes on the jobs go nowhere.
    (
        set -m
        local hung=0 wrong=0 left=0 pid status servers server
        for i in $(seq "$n"); do
            DISPLAY= "$capture" --frames 1000000 --out "$work" >/dev/null 2>&1 &
            pid=$!
            sleep "0.0$(printf '%02d' $(((i * 7) % 40)))"
            kill -INT -- "-$pid" 2>/dev/null
            servers=""
            for _ in $(seq 1000); do
                kill -0 "$pid" 2>/dev/null || break
                servers="$servers $(ps -o pid= --ppid "$pid")"
                sleep 0.01
            done
            if kill -0 "$pid" 2>/dev/null; then
                hung=$((hung + 1))
                kill -KILL "$pid"
            fi
            wait "$pid"
            status=$?
            [ "$status" -eq 130 ] || [ "$status" -eq 137 ] || wrong=$((wrong + 1))
            for server in $(tr ' ' '\n' <<<"$servers" | sort -u); do
                for _ in $(seq 50); do
                    kill -0 "$server" 2>/dev/null || break
                    sleep 0.1
                done
                kill -0 "$server" 2>/dev/null && left=$((left + 1)) && kill -KILL "$server"
            done
        done
        echo "$hung $wrong $left" >"$work/counts"
    ) 2>/dev/null
    local hung wrong left
    read -r hung wrong left <"$work/counts"
    [ "$hung" -eq 0 ] && [ "$wrong" -eq 0 ] && [ "$left" -eq 0 ] &&
        pass "$n Ctrl-Cs: 0 hung, 0 other statuses, 0 servers left" ||
        fail "$n Ctrl-Cs: $hung hung, $wrong other statuses, $left servers left"
}

case_video_targets() {
    local seen="" bad="" count
    if [ "$(id -u)" -eq 0 ]; then
        # A node of our own that is /dev/null: renamed over, it would become a file.
        mknod "$work/null" c 1 3
        DISPLAY= "$capture" --frames 5 --video "$work/null" >/dev/null 2>&1 || bad="$bad device: failed;"
        [ -c "$work/null" ] && seen="$seen device stays a character device;" ||
            bad="$bad device: became $(stat -c %F "$work/null");"
    else
        seen="$seen device: skipped, not root;"
    fi
    mkfifo "$work/fifo.mkv"
    (wc -c <"$work/fifo.mkv" >"$work/fifo.count") &
    local reader=$!
    DISPLAY= "$capture" --frames 5 --video "$work/fifo.mkv" >/dev/null 2>&1 || bad="$bad FIFO: failed;"
    # A reader still waiting for a writer, where the FIFO was replaced, is let go.
    sleep 0.5
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
    count="$(cat "$work/fifo.count" 2>/dev/null)"
    count="${count:-0}"
    [ -p "$work/fifo.mkv" ] && [ "$count" -gt 0 ] && seen="$seen FIFO stays a FIFO, read $count bytes;" ||
        bad="$bad FIFO: $(stat -c %F "$work/fifo.mkv"), $count bytes;"
    ln -s real.mp4 "$work/link.mp4"
    DISPLAY= "$capture" --frames 5 --video "$work/link.mp4" >/dev/null 2>&1 || bad="$bad link: failed;"
    [ -L "$work/link.mp4" ] && [ -s "$work/real.mp4" ] && seen="$seen link stays a link to the video" ||
        bad="$bad link: $(stat -c %F "$work/link.mp4");"
    [ -z "$bad" ] && pass "${seen# }" || fail "${bad# }"
}

case_taken_temporary_names() {
    echo "someone's" >"$work/v.part.mp4"
    echo "someone's" >"$work/shot.png.part"
    printf 'at 1 shoot shot.png\nat 3 quit\n' >"$work/shots.script"
    DISPLAY= "$capture" --script "$work/shots.script" --out "$work" --video "$work/v.mp4" >/dev/null 2>&1
    local status=$?
    [ "$status" -eq 0 ] && [ "$(cat "$work/v.part.mp4")" = "someone's" ] &&
        [ "$(cat "$work/shot.png.part")" = "someone's" ] && [ -s "$work/v.mp4" ] && [ -s "$work/shot.png" ] &&
        pass "both kept, v.mp4 and shot.png written" ||
        fail "status $status; v.part.mp4: $(cat "$work/v.part.mp4" 2>&1), shot.png.part: $(cat "$work/shot.png.part" 2>&1)"
}

case_screenshots_same_second() {
    need_plain_xvfb || return
    # The program runs where the scene is; where F12 saves is what each run prints.
    ln -s "$root/ressources" "$work/ressources"
    printf 'at 1 tap F12\nat 3 quit\n' >"$work/f12.script"
    local n same=0 lost=0 a b first second
    n="$(runs 10)"
    for _ in $(seq "$n"); do
        for run in a b; do
            (cd "$work" && DISPLAY="$plain_display" "$capture" --script f12.script \
                --out "$work" >"$work/$run.out" 2>&1) &
            eval "$run=\$!"
        done
        wait "$a" "$b"
        first="$(sed -n 's/^Screenshot saved: //p' "$work/a.out")"
        second="$(sed -n 's/^Screenshot saved: //p' "$work/b.out")"
        local kept=yes
        [ -n "$first" ] && [ -n "$second" ] && [ "$first" != "$second" ] || kept=""
        for shot in "$first" "$second"; do
            (cd "$work" && [ -s "$shot" ]) || kept=""
        done
        [ -n "$kept" ] || lost=$((lost + 1))
        # The same second: the names differ by a count alone.
        [ "${first%.png}" = "${second%-2.png}" ] || [ "${second%.png}" = "${first%-2.png}" ] &&
            same=$((same + 1))
        for shot in "$first" "$second"; do
            [ -n "$shot" ] && (cd "$work" && rm -f "$shot")
        done
    done
    [ "$lost" -eq 0 ] && [ "$same" -gt 0 ] && pass "$n pairs: $same in the same second, 0 pictures lost" ||
        fail "$n pairs: $same in the same second, $lost with a picture lost"
}

case_stop_during_load() {
    need_plain_xvfb || return
    local model="$work/large.obj"
    {
        printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n'
        yes 'v 0.123456 0.654321 0.111111' | head -c 400M
    } >"$model"
    local results="" bad="" signal expected pid start status took
    # Job control, so that the run takes SIGINT (see case_early_ctrl_c); the shell's
    # notes on the jobs go nowhere.
    set -m
    for signal in INT:130 TERM:143 HUP:129; do
        expected="${signal#*:}"
        signal="${signal%:*}"
        DISPLAY="$plain_display" "$capture" --frames 1 --out "$work" "$model" >"$work/out" 2>"$work/err" &
        pid=$!
        sleep 0.2
        start="$(now)"
        kill "-$signal" "$pid"
        wait "$pid" 2>/dev/null
        status=$?
        took="$(elapsed "$start")"
        results="$results SIG$signal: $status in $took s;"
        if [ "$status" -ne "$expected" ] || grep -q "Initiating SDL" "$work/out" ||
            awk -v t="$took" 'BEGIN { exit !(t >= 0.5) }'; then
            bad=yes
        fi
    done
    set +m
    rm -f "$model"
    [ -z "$bad" ] && pass "${results# } no window" || fail "${results# }"
}

# measured COMMAND...: runs the command with GNU time; sets status, seconds and peak (the
# largest resident memory, in MiB). False when GNU time is not there.
measured() {
    if [ ! -x /usr/bin/time ]; then
        fail "needs GNU time (/usr/bin/time, package time)"
        return 1
    fi
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err"
    status=$?
    # GNU time puts a line about a failed status first.
    read -r seconds peak < <(tail -n 1 "$work/time")
    peak=$((peak / 1024))
}

case_long_line_model() {
    # OBJ text, a line of 8 KiB of x and, on the same line, a hole of 3 GB (sparse),
    # which reads as NUL bytes: a file without line breaks.
    { printf 'v 0 0 0\n'; head -c 8192 /dev/zero | tr '\0' x; } >"$work/zeros.obj"
    truncate -s 3G "$work/zeros.obj"
    local status seconds peak said
    DISPLAY= measured "$capture" --frames 1 --out "$work" "$work/zeros.obj" || return
    said="$(grep -c "zeros.obj:2: the line is longer than 16 MiB (3221225464 bytes); skipped" "$work/out")"
    rm -f "$work/zeros.obj"
    [ "$status" -eq 1 ] && [ "$said" -eq 1 ] && [ "$peak" -le 100 ] &&
        pass "status 1, said once, $peak MiB, $seconds s" ||
        fail "status $status, said $said times, $peak MiB, $seconds s"
}

case_one_image_many_materials() {
    convert -size 4096x4096 gradient:red-blue "$work/big.png" || { fail "ImageMagick's convert"; return; }
    local m
    for m in $(seq 50); do printf 'newmtl m%d\nmap_Kd big.png\n' "$m"; done >"$work/m.mtl"
    {
        echo "mtllib m.mtl"
        for m in $(seq 50); do printf 'v %d 0 0\nv %d 0 0\nv %d 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n' "$m" $((m + 1)) "$m"; done
        for m in $(seq 50); do
            local a=$((3 * m - 2))
            printf 'usemtl m%d\nf %d/%d %d/%d %d/%d\n' "$m" "$a" "$a" $((a + 1)) $((a + 1)) $((a + 2)) $((a + 2))
        done
    } >"$work/m.obj"
    local status seconds peak
    DISPLAY= measured "$capture" --frames 1 --out "$work" "$work/m.obj" || return
    # One decode of 4096 x 4096 is 64 MiB; one for each material would be 3.2 GiB.
    [ "$status" -eq 0 ] && [ "$peak" -le 512 ] && pass "status 0, $peak MiB, $seconds s" ||
        fail "status $status, $peak MiB, $seconds s"
}

# A grid of triangles, a face a line, each line after what the awk program `before`
# prints for face i.
faces_grid() {
    awk -v faces="$1" -v mtl="$2" 'BEGIN {
        side = int(sqrt(faces)) + 1
        if (mtl != "") print "mtllib " mtl
        for (y = 0; y <= side; ++y) for (x = 0; x <= side; ++x) printf "v %d %.1f %d\n", x, (x * 7 + y * 3) % 11 * 0.1, y
        for (i = 0; i < faces; ++i) {
            y = int(i / side); x = i % side; a = y * (side + 1) + x + 1
            if (mtl != "") printf "usemtl m%d\n", i; else printf "g g%d\n", i
            printf "f %d %d %d\n", a, a + 1, a + side + 1
        }
    }'
}

case_group_per_face() {
    faces_grid 1000000 "" >"$work/groups.obj"
    local status seconds peak
    DISPLAY= measured "$capture" --frames 1 --shoot-every 1 --out "$work" "$work/groups.obj" || return
    [ "$status" -eq 0 ] && [ -s "$work/frame-000001.png" ] && [ "$peak" -le 1024 ] &&
        pass "status 0, $peak MiB, $seconds s to the first frame and out" ||
        fail "status $status, $peak MiB, $seconds s"
}

case_many_materials() {
    awk 'BEGIN { for (i = 0; i < 100000; ++i) printf "newmtl m%d\nKd %.4f %.4f 0.3\n", i, (i % 97) / 97, (i * 31 % 89) / 89 }' >"$work/m.mtl"
    faces_grid 100000 m.mtl >"$work/m.obj"
    local status seconds peak
    DISPLAY= measured "$capture" --frames 1 --shoot-every 1 --out "$work" "$work/m.obj" || return
    [ "$status" -eq 0 ] && [ -s "$work/frame-000001.png" ] && [ "$peak" -le 512 ] &&
        pass "status 0, $peak MiB, $seconds s to the first frame and out" ||
        fail "status $status, $peak MiB, $seconds s"
}

# Every case, or the ones named.
selected=("$@")
if [ ${#selected[@]} -eq 0 ]; then
    for row in "${CASES[@]}"; do selected+=("${row%%|*}"); done
fi
for name in "${selected[@]}"; do
    known=""
    for row in "${CASES[@]}"; do [ "${row%%|*}" = "$name" ] && known="${row#*|}"; done
    if [ -z "$known" ]; then
        echo "robustness: no case named $name" >&2
        exit 2
    fi
    case_name="$name"
    work="$scratch/$name"
    mkdir -p "$work"
    "case_${name//-/_}"
done
[ "$failures" -eq 0 ] && echo "robustness: all ${#selected[@]} cases ok" ||
    echo "robustness: $failures of ${#selected[@]} cases FAILED"
[ "$failures" -eq 0 ]
