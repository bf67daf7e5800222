#!/usr/bin/env bash
# Installs what is missing, builds, and starts the clock "Default" on the current
# display. Without a display, starts it on a private Xvfb and saves a screenshot.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
clock=${QUORV_BUILD_DIR:-$top/build}/quorv-clock

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$clock" Default
fi

echo "No X display here: starting the clock on a private Xvfb and taking a screenshot."
work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-run.XXXXXX")
cleanup() {
    [ -n "${clock_pid:-}" ] && kill "$clock_pid" 2>/dev/null
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
    wait 2>/dev/null || true
}
trap cleanup EXIT
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
xsetroot -solid '#3A6EA5' 2>/dev/null || true
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
dbus-run-session -- "$clock" Default &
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
