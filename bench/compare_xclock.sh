#!/usr/bin/env bash
# The idle clock beside `xclock -render -update 1`, each on an Xvfb of its own, so
# that each X server's work is its client's alone.
#   bench/compare_xclock.sh [SECONDS] [--openbox] [--callgrind] [CLOCK ARGS...]
# Prints, for both: client CPU and X server CPU (seconds a minute, all threads,
# from /proc/PID/task/*/schedstat), wake-ups a second (context switches of all the
# client's threads) and system calls a second (strace, in a run of its own after
# the timed one, so that it does not slow the timed one), and their ratios.
# With --callgrind, instructions a second for both clients under valgrind instead
# (repeatable whatever else the machine does). Compare within one run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
clock=${QUORV_BUILD_DIR:-$top/build}/quorv-clock
seconds=60
wm=0
callgrind=0
args=()
for arg in "$@"; do
    case "$arg" in
        --openbox) wm=1 ;;
        --callgrind) callgrind=1 ;;
        [0-9]*) seconds=$arg ;;
        *) args+=("$arg") ;;
    esac
done
[ ${#args[@]} -gt 0 ] || args=(Default)

# shellcheck source=bench/session.sh
. "$top/bench/session.sh"
session_begin compare
# QUORV_KEEP_PROFILE=DIR keeps the callgrind files there, for callgrind_annotate, with
# the clock's log.
keep_profiles() {
    if [ -n "${QUORV_KEEP_PROFILE:-}" ]; then
        mkdir -p "$QUORV_KEEP_PROFILE" && cp "$work"/*.out* "$work/clock.log" "$QUORV_KEEP_PROFILE"/ 2>/dev/null || true
    fi
}

# start_display NAME: an Xvfb (and openbox) of its own; sets NAME_display, NAME_server.
start_display() {
    local name=$1
    start_xvfb "${name}_display" 1280x1024
    local server_var=${name}_display_server
    printf -v "${name}_server" '%s' "${!server_var}"
    if [ "$wm" = 1 ]; then
        local display_var=${name}_display
        DISPLAY=${!display_var} openbox --sm-disable >/dev/null 2>&1 </dev/null &
        pids+=($!)
        sleep 1
    fi
}

switches() {  # "thread switches" lines: each switch is a wake-up or a preemption
    local task
    for task in /proc/"$1"/task/*; do
        awk -v t="${task##*/}" '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print t, s + 0 }' \
            "$task/status" 2>/dev/null
    done
}
woken() {  # switches between two samples, of the threads in both
    awk 'NR == FNR { before[$1] = $2; next } ($1 in before) { s += $2 - before[$1] } END { print s + 0 }' \
        "$1" "$2"
}

start_display quorv
start_display xclock
use_home "$work/home"
if [ -n "${QUORV_MEASURE_SETUP:-}" ]; then
    bash -c "$QUORV_MEASURE_SETUP"
fi
start_session_bus "$work"

wrap=()
if [ "$callgrind" = 1 ]; then
    # Instructions are counted from the moment the toggle is switched on.
    wrap=(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/%q{WHO}.out")
fi
WHO=xclock DISPLAY=$xclock_display "${wrap[@]}" xclock -render -update 1 -geometry 200x200+100+100 \
    >/dev/null 2>&1 </dev/null &
xclock_pid=$!
pids+=($xclock_pid)
WHO=quorv DISPLAY=$quorv_display PATH="$top/tests/support/bin:$PATH" "${wrap[@]}" "$clock" \
    "${args[@]}" >"$work/clock.log" 2>&1 </dev/null &
clock_pid=$!
pids+=($clock_pid)
for _ in $(seq 300); do
    DISPLAY=$quorv_display xdotool search --classname quorv-clock >/dev/null 2>&1 && break
    kill -0 "$clock_pid" 2>/dev/null || break
    sleep 0.1
done
DISPLAY=$quorv_display xdotool search --classname quorv-clock >/dev/null 2>&1 ||
    { echo "the clock did not start" >&2; cat "$work/clock.log" >&2; exit 1; }
# Past start-up and the first minute's preparation (slower under valgrind).
settle=10
[ "$callgrind" = 1 ] && settle=60
sleep "${QUORV_SETTLE_SECONDS:-$settle}"

if [ "$callgrind" = 1 ]; then
    callgrind_control -i on "$clock_pid" >/dev/null 2>&1
    callgrind_control -i on "$xclock_pid" >/dev/null 2>&1
    t0=$(date +%s.%N)
    sleep "$seconds"
    callgrind_control -i off "$clock_pid" >/dev/null 2>&1
    callgrind_control -i off "$xclock_pid" >/dev/null 2>&1
    t1=$(date +%s.%N)
    callgrind_control -d "$clock_pid" >/dev/null 2>&1
    callgrind_control -d "$xclock_pid" >/dev/null 2>&1
    sleep 1
    ir() { cat "$work"/"$1".out.* 2>/dev/null | awk '/^totals:/ { s += $2 } END { printf "%.0f\n", s }'; }
    awk -v q="$(ir quorv)" -v x="$(ir xclock)" -v span="$(echo "$t1 - $t0" | bc)" 'BEGIN {
        printf "over %.1f s under callgrind: quorv-clock %.3f M Ir/s, xclock %.3f M Ir/s, ratio %.2f\n",
            span, q / span / 1e6, x / span / 1e6, (x > 0 ? q / x : 0)
    }'
    keep_profiles
    exit 0
fi

c0=$(cpu_ns "$clock_pid"); x0=$(cpu_ns "$xclock_pid")
s0=$(cpu_ns "$quorv_server"); y0=$(cpu_ns "$xclock_server")
switches "$clock_pid" >"$work/w0"; switches "$xclock_pid" >"$work/v0"; t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu_ns "$clock_pid"); x1=$(cpu_ns "$xclock_pid")
s1=$(cpu_ns "$quorv_server"); y1=$(cpu_ns "$xclock_server")
switches "$clock_pid" >"$work/w1"; switches "$xclock_pid" >"$work/v1"; t1=$(date +%s.%N)
w=$(woken "$work/w0" "$work/w1"); v=$(woken "$work/v0" "$work/v1")
rss=$(awk '/VmRSS/ { print $2 }' /proc/"$clock_pid"/status)
xrss=$(awk '/VmRSS/ { print $2 }' /proc/"$xclock_pid"/status)

# System calls in a run of their own: strace slows what it traces.
calls() {
    timeout 20 strace -c -f -p "$1" -o "$work/strace.$1" >/dev/null 2>&1 || true
    awk '/total$/ { print $4 + 0 }' "$work/strace.$1"
}
(calls "$clock_pid" >"$work/calls.quorv") &
(calls "$xclock_pid" >"$work/calls.xclock") &
wait_calls() { while [ ! -s "$work/calls.quorv" ] || [ ! -s "$work/calls.xclock" ]; do sleep 0.5; done; }
sleep 20.5; wait_calls

awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v y=$((y1 - y0)) \
    -v w="$w" -v v="$v" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v xrss="$xrss" \
    -v qc="$(cat "$work/calls.quorv")" -v xc="$(cat "$work/calls.xclock")" -v wm="$wm" 'BEGIN {
    span = t1 - t0; m = 60 / span / 1e9
    printf "over %.1f s, %s:\n", span, (wm ? "openbox on each server" : "no window manager")
    printf "  client CPU      quorv-clock %.4f s/min  xclock %.4f s/min  ratio %.2f\n", c * m, x * m, (x ? c / x : 0)
    printf "  X server CPU    quorv-clock %.4f s/min  xclock %.4f s/min  ratio %.2f\n", s * m, y * m, (y ? s / y : 0)
    printf "  client+server   quorv-clock %.4f s/min  xclock %.4f s/min  ratio %.2f\n", (c + s) * m, (x + y) * m, (x + y ? (c + s) / (x + y) : 0)
    printf "  wake-ups/s      quorv-clock %.2f  xclock %.2f\n", w / span, v / span
    printf "  syscalls/s      quorv-clock %.2f  xclock %.2f\n", qc / 20, xc / 20
    printf "  VmRSS           quorv-clock %d kB  xclock %d kB\n", rss, xrss
}'
