#!/usr/bin/env bash
# The clock in a Wayland session, through XWayland: Weston headless with Xwayland
# (with-weston.sh), a second server beside the test environment's Xvfb. With and without
# QT_QPA_PLATFORM=wayland in the user's environment, the clock's window is an X
# window on Xwayland, its face's frames reach the compositor every second (Weston's
# timeline: the surface's damage flushed into a repaint, each within 1.5 s of the
# last, with nothing else repainting), the seconds move on Weston's screenshots, and
# the program the clock opens gets the environment the clock was given.
#   test_xwayland_frames.sh BUILD_DIR
set -euo pipefail
# DISPLAY on Xwayland, WAYLAND_DISPLAY on Weston.
[ "${QUORV_TEST_SERVER:-}" = xwayland ] || exec "$(dirname "$0")/../support/with-weston.sh" "$0" "$@"
. "$(dirname "$0")/../support/take-orphans.sh" "$@"
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-xwayland.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/../support/wait-for.sh"

xdisplay=$DISPLAY

# The xdg-open the clock starts: the environment it got.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'EOF'
#!/bin/sh
env | sort >"$QUORV_OPENED_ENV.part" && mv "$QUORV_OPENED_ENV.part" "$QUORV_OPENED_ENV"
EOF
chmod +x "$work/bin/xdg-open"

screenshot() {  # screenshot FILE: what the compositor shows now
    local dir
    dir=$(mktemp -d "$work/shot.XXXXXX")
    (cd "$dir" && timeout 20 weston-screenshooter) || fail "no screenshot"
    mv "$dir"/*.png "$1"
    rmdir "$dir"
}
colours() { identify -format '%k' "$1"; }

# The clock window's damage reaching repaints, from Weston's timeline: true when
# its surface had 5 in a row, each within 1.5 s of the one before. Prints the gaps.
frames_every_second() {
    awk '
        /"type":"weston_surface"/ && index($0, "top-level window '"'Quorv Clock {Default}'"'") {
            match($0, /"id":[0-9]+/); ours[substr($0, RSTART + 5, RLENGTH - 5)] = 1 }
        /"N":"core_flush_damage"/ {
            match($0, /"ws":[0-9]+/); ws = substr($0, RSTART + 5, RLENGTH - 5)
            if (!(ws in ours)) next
            match($0, /"T":\[[0-9]+, [0-9]+\]/); split(substr($0, RSTART + 5, RLENGTH - 6), T, ", ")
            t = T[1] * 1000 + T[2] / 1e6
            if (run > 0 && t - last <= 1500) { run++; gaps = gaps " " int(t - last) }
            else { run = 1; gaps = "" }
            last = t
            if (run >= 5) { print "gaps between frames (ms):" gaps; found = 1; exit } }
        END { exit !found }' "$1"
}
# What the timeline holds, for a failure: events by name and surface.
timeline_summary() {
    grep -o '"desc":"[^"]*"\|"N":"[a-z_]*", "ws":[0-9]*' "$1" | sort | uniq -c >&2 || true
}

check_case() {  # check_case NAME [VARIABLE=VALUE...]: a clock started as a user would
    local name=$1 case=$work/$1 pid window
    shift
    mkdir -p "$case/home" "$case/config" "$case/data"
    mkdir -m 700 "$case/runtime"
    (
        export HOME=$case/home XDG_CONFIG_HOME=$case/config XDG_DATA_HOME=$case/data \
            XDG_RUNTIME_DIR=$case/runtime
        export DISPLAY=$xdisplay XDG_SESSION_TYPE=wayland QUORV_OPENED_ENV=$case/opened.env
        export PATH=$work/bin:$PATH
        unset QT_QPA_PLATFORM QT_NO_GLIB
        [ $# -eq 0 ] || export "$@"
        env | sort >"$case/given.env"
        exec "$build/quorv-clock"
    ) >"$case/clock.log" 2>&1 &
    pid=$!
    pids+=("$pid")

    found() { DISPLAY=$xdisplay xdotool search --name '^Quorv Clock \{Default\}$' >"$case/window"; }
    wait_for 20 found || { cat "$case/clock.log" >&2; fail "$name: no clock window on Xwayland"; }
    window=$(head -n1 "$case/window")
    [ "$(DISPLAY=$xdisplay xdotool getwindowpid "$window")" = "$pid" ] ||
        fail "$name: the window is not the clock's"

    # The face's frames come every second with nothing else making Weston repaint
    # (a screenshot repaints the whole screen, and got a stuck window going again).
    weston-debug timeline -o "$case/timeline.json" &
    pids+=($!)
    wait_for 20 frames_every_second "$case/timeline.json" || {
        timeline_summary "$case/timeline.json"
        fail "$name: the face's frames do not reach the screen every second"
    }
    echo "$name: $(frames_every_second "$case/timeline.json")"
    # And the seconds move on the screen.
    screenshot "$case/before.png"
    [ "$(colours "$case/before.png")" -gt 16 ] || fail "$name: nothing drawn on the screen"
    local frames
    frames=$(grep -c core_flush_damage "$case/timeline.json")
    more_frames() { [ "$(grep -c core_flush_damage "$case/timeline.json")" -ge $((frames + 2)) ]; }
    wait_for 10 more_frames || fail "$name: no frames after the screenshot"
    screenshot "$case/after.png"
    [ "$(compare -metric AE "$case/before.png" "$case/after.png" null: 2>&1)" != 0 ] ||
        fail "$name: the seconds did not move on the screen"

    # The first start opens the FAQ page with the user's environment as it was.
    wait_for 20 test -f "$case/opened.env" || fail "$name: the clock opened nothing"
    ignore='^(SHLVL|PWD|OLDPWD|_)='
    diff <(grep -Ev "$ignore" "$case/given.env") <(grep -Ev "$ignore" "$case/opened.env") ||
        fail "$name: the program the clock opened got another environment"

    kill -TERM "$pid"
    wait "$pid" || fail "$name: the clock ended with status $?"
}

check_case x11-session
check_case qt-asks-for-wayland QT_QPA_PLATFORM=wayland
echo "frames reach the compositor every second, with and without QT_QPA_PLATFORM=wayland"
