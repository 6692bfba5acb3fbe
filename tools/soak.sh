#!/usr/bin/env bash
# tools/soak.sh MINUTES: runs the engine in its real window on a private Xvfb for
# MINUTES minutes (quorvel-capture --realtime: the program's own frame loop, clock and
# SDL input) while random keys and left-button drags are typed into it. Prints the
# resident memory and the slowest frame of every minute, and fails on a crash, a
# non-zero exit, or resident memory growing by 5 MB or more over the second half of
# the run (from minute 2 on in a run of five minutes or less).
# The first half is warm-up: while random keys and drags show new views and new parts
# of the scene, the driver's own memory grows for several minutes (about 11 MB from
# minute 2 to minute 6 under one seed, then about 0.2 MB a minute; the same with the
# per-draw fog and texture state held fixed; a heap profile puts it inside the
# driver), and it does not when the view stays still. A leak of the program's own
# grows in every half of a run: a run of 12 minutes or more tells the two apart, and
# one of two minutes or less checks only for crashes.
# The models' GL buffers are built as their groups first come into view, and the
# drift shows new parts of the scene for the whole of its course: the growth counted
# is that of resident memory less that of the buffers built meanwhile.
# SOAK_SEED fixes the random input; BUILD_DIR picks the build (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:?usage: tools/soak.sh MINUTES}"
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "soak: MINUTES must be a whole number of 1 or more" >&2; exit 2; }
build="${BUILD_DIR:-build}"
capture="$build/quorvel-capture"
seed="${SOAK_SEED:-$RANDOM}"

if [ "${QUORVEL_SOAK_SESSION:-0}" = 1 ]; then
    # Inside the private X server.
    log="$2"
    RANDOM="$seed"
    "$capture" --realtime --seconds $((minutes * 60)) --report-seconds 60 >"$log" 2>&1 &
    pid=$!
    tail -f --pid=$pid "$log" 2>/dev/null | grep --line-buffered '^quorvel-capture: ' &
    for _ in $(seq 1 1200); do
        xdotool search --name '^Quorvel$' >/dev/null 2>&1 && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    # Without a window manager the window sits at (0, 0) and gets the keys while the
    # pointer is over it. Escape and q would end the run and are never typed.
    keys=(w s e d r f t g Delete Insert space Up Down Left Right)
    deadline=$((SECONDS + minutes * 60 + 120))
    xdotool mousemove 512 384 || true
    while kill -0 $pid 2>/dev/null; do
        if [ $SECONDS -gt $deadline ]; then
            echo "soak: the engine did not stop on time; killing it"
            kill -9 $pid
            break
        fi
        if [ $((RANDOM % 3)) -eq 0 ]; then
            x=$((100 + RANDOM % 824)) y=$((100 + RANDOM % 568))
            steps=()
            for _ in 1 2 3 4 5; do
                x=$((x + RANDOM % 41 - 20)) y=$((y + RANDOM % 41 - 20))
                steps+=(mousemove $x $y sleep 0.03)
            done
            xdotool mousemove $x $y mousedown 1 "${steps[@]}" mouseup 1 2>/dev/null || true
        else
            key="${keys[RANDOM % ${#keys[@]}]}"
            xdotool keydown "$key" sleep "0.$((RANDOM % 9 + 1))" keyup "$key" 2>/dev/null || true
        fi
        sleep "0.$((RANDOM % 5))"
    done
    status=0
    wait $pid || status=$?
    sleep 0.2
    exit $status
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel-capture >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "soak: $minutes minutes, seed $seed"
status=0
# An X server of its own, numbered by the server itself: two "xvfb-run -a" started at
# once can pick the same display, and then the keys go to the other run's window.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r display <"$fifo" || true
rm -f "$fifo"
if [ -z "$display" ]; then
    echo "soak: FAILED: Xvfb did not start"
    exit 1
fi
DISPLAY=":$display" QUORVEL_SOAK_SESSION=1 SOAK_SEED="$seed" bash "$0" "$minutes" "$log" ||
    status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true

if [ $status -ne 0 ]; then
    echo "soak: FAILED: the engine ended with status $status; the end of its output:"
    tail -n 30 "$log"
    exit 1
fi
# Lines: "quorvel-capture: after 60 s: 1800 frames, resident 123456 kB (heap 98765 kB,
# buffers 4321 kB), slowest frame 40.1 ms"
mapfile -t rss < <(sed -n 's/^quorvel-capture: after .* resident \([0-9]*\) kB.*/\1/p' "$log")
mapfile -t buffers < <(sed -n 's/^quorvel-capture: after .* buffers \([0-9]*\) kB.*/\1/p' "$log")
slowest=$(sed -n 's/^quorvel-capture: slowest frame \([0-9.]*\) ms.*/\1/p' "$log")
frames=$(sed -n 's/^quorvel-capture: after .*: \([0-9]*\) frames.*/\1/p' "$log" | tail -n 1)
warmup=$((minutes / 2))
[ "$warmup" -lt 2 ] && warmup=2
[ "$minutes" -lt 2 ] && warmup=$minutes
if [ ${#rss[@]} -lt "$minutes" ]; then
    echo "soak: FAILED: only ${#rss[@]} minute reports"
    tail -n 30 "$log"
    exit 1
fi
if [ ${#buffers[@]} -ne ${#rss[@]} ]; then
    echo "soak: FAILED: the minute reports do not give the buffers' size"
    tail -n 30 "$log"
    exit 1
fi
baseline=$((rss[warmup - 1] - buffers[warmup - 1]))
highest=$baseline
for ((i = warmup; i < ${#rss[@]}; i++)); do
    other=$((rss[i] - buffers[i]))
    [ "$other" -gt "$highest" ] && highest=$other
done
growth=$((highest - baseline))
built=$((buffers[${#buffers[@]} - 1] - buffers[warmup - 1]))
# Held parameter keys print a line per frame: proof that the typed input arrived.
messages=$(grep -c '^Engine::engine->' "$log" || true)
echo "soak: $frames frames, $messages parameter lines from held keys; slowest frame ${slowest} ms"
echo "soak: resident $((rss[0] / 1024)) MB after minute 1, $((rss[warmup - 1] / 1024)) MB after minute" \
    "$warmup, $((rss[${#rss[@]} - 1] / 1024)) MB at the end; buffers built after minute $warmup:" \
    "$built kB; other growth after minute $warmup: $growth kB"
if [ "$messages" -eq 0 ]; then
    echo "soak: FAILED: no typed key reached the engine"
    exit 1
fi
if [ $growth -ge 5120 ]; then
    echo "soak: FAILED: resident memory beside the buffers grew by 5 MB or more after minute $warmup"
    exit 1
fi
echo "soak: OK"
