#!/usr/bin/env bash
# What many clocks cost the X server without a compositing manager: COUNT clocks
# all at one place (each outline change of one exposes those beneath it), then
# side by side, each time on a fresh Xvfb without a window manager.
#   bench/stacked_clocks.sh [COUNT] [SECONDS]
# Prints the X server's CPU (seconds a minute) for both and their ratio.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
count=${1:-20}
seconds=${2:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-stacked.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}
trap 'cleanup; rm -rf "$work"' EXIT

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# run LAYOUT: prints the server's CPU in seconds a minute.
run() {
    local layout=$1 home="$work/$1"
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$home/display" \
        >/dev/null 2>&1 </dev/null &
    local server=$!
    pids+=($server)
    for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$home/display")"
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_RUNTIME_DIR=$home/runtime QUORV_XDG_OPEN_LOG=$home/xdg-open.log
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$home/bus" \
        --print-address=1 >"$home/bus.address" 2>/dev/null </dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$home/bus.address" ] && break; sleep 0.1; done
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$home/bus.address")
    local i left top
    for ((i = 0; i < count; i++)); do
        # Places in twips (15 a pixel); a 246-pixel clock every 250 pixels side by side.
        if [ "$layout" = stacked ]; then
            left=$((200 * 15)); top=$((200 * 15))
        else
            left=$(((i % 6) * 250 * 15)); top=$(((i / 6) * 250 * 15))
        fi
        "$build/quorv-reg" add "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Clock$i" /v Left \
            /t REG_DWORD /d "$left" /f >/dev/null
        "$build/quorv-reg" add "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Clock$i" /v Top \
            /t REG_DWORD /d "$top" /f >/dev/null
        "$build/quorv-clock" "Clock$i" >/dev/null 2>&1 </dev/null &
        pids+=($!)
    done
    for _ in $(seq 300); do
        [ "$(xdotool search --classname quorv-clock 2>/dev/null | wc -l)" -ge "$count" ] && break
        sleep 0.2
    done
    sleep 15
    local s0 s1 t0 t1
    s0=$(cpu_ns "$server"); t0=$(date +%s.%N)
    sleep "$seconds"
    s1=$(cpu_ns "$server"); t1=$(date +%s.%N)
    cleanup
    awk -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.4f\n", s / 1e9 * 60 / (t1 - t0) }'
}

stacked=$(run stacked)
apart=$(run apart)
awk -v a="$stacked" -v b="$apart" -v n="$count" 'BEGIN {
    printf "%d clocks, X server CPU: stacked %.4f s/min, side by side %.4f s/min, ratio %.2f\n",
        n, a, b, (b > 0 ? a / b : 0)
}'
