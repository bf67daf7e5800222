#!/usr/bin/env bash
# Installs what the clock needs and is missing, builds the programs (not the
# tests), and starts the clock "Default" on the current display. Without a display,
# starts it on a private Xvfb and saves a screenshot.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=stages.sh
. "$top/scripts/stages.sh"
"$top/scripts/install-deps.sh"
log=$(StageLog build)
Stage "$log" "Building…" env QUORV_BUILD_TESTS=OFF "$top/scripts/build.sh"
rm -f "$log"
clock=${QUORV_BUILD_DIR:-$top/build}/quorv-clock
echo "Starting the clock…"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$clock" Default
fi

echo "No X display here: starting the clock on a private Xvfb and taking a screenshot."
work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-run.XXXXXX")
stop() {  # stop PID: ends one of our processes and waits for it
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null || true
}
cleanup() {
    # The clock first, while its display and bus still answer, so that it ends
    # through its own exit procedure; then what it ran on.
    stop "${clock_pid:-}"
    stop "${bus_pid:-}"
    stop "${wm_pid:-}"
    stop "${x_pid:-}"
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >/dev/null 2>"$work/xvfb.log" </dev/null &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
xsetroot -solid '#3A6EA5' 2>/dev/null || true
openbox --sm-disable >/dev/null 2>&1 </dev/null &
wm_pid=$!
# A session bus of its own, ended by its process id (ending dbus-run-session
# leaves its bus running), and a runtime folder of its own for the clock's lock.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    --print-address=1 >"$work/bus.address" 2>/dev/null </dev/null &
bus_pid=$!
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
"$clock" Default </dev/null &
clock_pid=$!
for _ in $(seq 100); do
    xdotool search --classname quorv-clock >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 3
mkdir -p "$top/shots"
shot="$top/shots/quorv-clock-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "Screenshot: $shot"
