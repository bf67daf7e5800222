#!/usr/bin/env bash
# Whole-process CPU of a running clock beside xclock, side by side on one Xvfb.
#   bench/measure_cpu.sh [SECONDS] [CLOCK ARGS...]
# Reads /proc/PID/task/*/schedstat (all threads, nanoseconds on CPU) after a settling
# pause, so start-up is left out, and again SECONDS later. Prints seconds of CPU per
# minute for each and their ratio. Run it on a quiet machine; compare within one run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
clock=${QUORV_BUILD_DIR:-$top/build}/quorv-clock
seconds=${1:-60}
shift || true
args=("${@:-Default}")

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-cpu.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)

mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_RUNTIME_DIR=$work/runtime QUORV_XDG_OPEN_LOG=$work/xdg-open.log
# QUORV_MEASURE_SETUP: a command run first in the clock's own home, e.g. quorv-reg
# calls that plant settings.
if [ -n "${QUORV_MEASURE_SETUP:-}" ]; then
    bash -c "$QUORV_MEASURE_SETUP"
fi
PATH="$top/tests/support/bin:$PATH" dbus-run-session -- "$clock" "${args[@]}" &
session_pid=$!
pids+=($session_pid)
xclock -render -update 1 -geometry 200x200+600+0 &
xclock_pid=$!
pids+=($xclock_pid)

clock_pid=""
for _ in $(seq 100); do
    clock_pid=$(pgrep -P "$session_pid" -f "^$clock" || true)
    [ -n "$clock_pid" ] && xdotool search --classname quorv-clock >/dev/null 2>&1 && break
    sleep 0.1
done
[ -n "$clock_pid" ] || { echo "the clock did not start" >&2; exit 1; }
sleep 5

cpu_ns() {  # sum of on-CPU time of all threads of a process
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'
}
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
