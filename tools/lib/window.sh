# Driving the program's window from a script, on the X display of $DISPLAY (xdotool).
# Sourced by tools/demo.sh and tools/ci/package.sh inside their xvfb-run.

# wait_for_window PID: waits up to a minute for the window titled "Quorvel", or until
# the process PID has ended.
wait_for_window() {
    for _ in $(seq 1 600); do
        xdotool search --name "^Quorvel$" >/dev/null 2>&1 && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# hold_key KEY: holds KEY down across a few frames, with the pointer in the window:
# the program reads the key state once a frame.
hold_key() {
    xdotool mousemove 512 384 keydown "$1"
    sleep 0.5
    xdotool keyup "$1"
}
