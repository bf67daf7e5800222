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

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-cpu.XXXXXX")
pids=()
cleanup() {
    # Newest first: the clock ends while its display and bus still answer.
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Nothing started here holds the caller's output open: `measure_cpu.sh | tail` returns.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_RUNTIME_DIR=$work/runtime QUORV_XDG_OPEN_LOG=$work/xdg-open.log
# QUORV_MEASURE_SETUP: a command run first in the clock's own home, e.g. quorv-reg
# calls that plant settings.
if [ -n "${QUORV_MEASURE_SETUP:-}" ]; then
    bash -c "$QUORV_MEASURE_SETUP"
fi
# A session bus of its own, ended by its process id: ending dbus-run-session
# would leave its bus running.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    --print-address=1 >"$work/bus.address" 2>/dev/null </dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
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
