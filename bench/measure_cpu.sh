#!/usr/bin/env bash
# Whole-process CPU of a running clock beside xclock, side by side on one Xvfb.
#   bench/measure_cpu.sh [SECONDS] [CLOCK ARGS...]
#   QUORV_MEASURE_WM="icewm" bench/measure_cpu.sh   (another window manager)
# Reads /proc/PID/task/*/schedstat (all threads, nanoseconds on CPU) after a settling
# pause, so start-up is left out, and again SECONDS later. Prints seconds of CPU per
# minute for each and their ratio. Run it on a quiet machine; compare within one run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
clock=${QUORV_BUILD_DIR:-$top/build}/quorv-clock
seconds=${1:-60}
shift || true
args=("${@:-Default}")

# shellcheck source=bench/session.sh
. "$top/bench/session.sh"
session_begin cpu
start_xvfb DISPLAY 1280x1024
export DISPLAY
use_home "$work/home"
# QUORV_MEASURE_SETUP: a command run first in the clock's own home, e.g. quorv-reg
# calls that plant settings.
if [ -n "${QUORV_MEASURE_SETUP:-}" ]; then
    bash -c "$QUORV_MEASURE_SETUP"
fi
start_session_bus "$work"
# QUORV_MEASURE_WM: the window manager's command, e.g. "mutter --x11 --replace";
# openbox without it.
# shellcheck disable=SC2086  # a command and its arguments in one variable
${QUORV_MEASURE_WM:-openbox --sm-disable} >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xclock -render -update 1 -geometry 200x200+600+0 >/dev/null 2>&1 </dev/null &
xclock_pid=$!
pids+=($xclock_pid)

PATH="$top/tests/support/bin:$PATH" "$clock" "${args[@]}" >"$work/clock.log" 2>&1 </dev/null &
clock_pid=$!
pids+=($clock_pid)
for _ in $(seq 100); do
    xdotool search --classname quorv-clock >/dev/null 2>&1 && break
    kill -0 "$clock_pid" 2>/dev/null || break
    sleep 0.1
done
xdotool search --classname quorv-clock >/dev/null 2>&1 ||
    { echo "the clock did not start" >&2; cat "$work/clock.log" >&2; exit 1; }
sleep 5

c0=$(cpu_ns "$clock_pid"); x0=$(cpu_ns "$xclock_pid"); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu_ns "$clock_pid"); x1=$(cpu_ns "$xclock_pid"); t1=$(date +%s.%N)
threads=$(ls /proc/"$clock_pid"/task | wc -l)
rss=$(awk '/VmRSS/ { print $2 " " $3 }' /proc/"$clock_pid"/status)
awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v th="$threads" -v rss="$rss" 'BEGIN {
    span = t1 - t0
    cm = c / 1e9 * 60 / span; xm = x / 1e9 * 60 / span
    printf "over %.1f s: quorv-clock %.3f s CPU/min (%d threads, VmRSS %s), xclock %.3f s CPU/min, ratio %.2f\n",
        span, cm, th, rss, xm, (xm > 0 ? cm / xm : 0)
}'
