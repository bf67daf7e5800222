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

# shellcheck source=bench/session.sh
. "$top/bench/session.sh"
session_begin stacked

# run LAYOUT: prints the server's CPU in seconds a minute.
run() {
    local layout=$1 home="$work/$1"
    start_xvfb DISPLAY 1600x1200
    export DISPLAY
    local server=$DISPLAY_server
    use_home "$home"
    start_session_bus "$home"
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
    session_end
    awk -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.4f\n", s / 1e9 * 60 / (t1 - t0) }'
}

stacked=$(run stacked)
apart=$(run apart)
awk -v a="$stacked" -v b="$apart" -v n="$count" 'BEGIN {
    printf "%d clocks, X server CPU: stacked %.4f s/min, side by side %.4f s/min, ratio %.2f\n",
        n, a, b, (b > 0 ? a / b : 0)
}'
