#!/usr/bin/env bash
# Runs a command (normally ctest) inside the test environment:
#   - one Xvfb (a free display picked by -displayfd, -noreset keeps root properties)
#     with openbox as window manager, both waited for until ready;
#   - its own session bus and a private system bus, so nothing reaches the
#     machine's real logind or desktop;
#   - a recording xdg-open first on PATH.
# Every process started here is ended when the command ends, also on failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${QUORV_TEST_ENV_INNER:-}" ]; then
    export QUORV_TEST_ENV_INNER=1
    # Own session (process group) so that everything left behind can be found and ended.
    exec setsid --wait dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-test-env.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    # Anything else still in this session (a clock a test forgot) is ended too.
    # Our own command substitutions are children of $$; dbus-run-session ($PPID)
    # and its bus daemon end when we do.
    local sid left
    sid=$(ps -o sid= -p $$ | tr -d ' ')
    ps -e -o pid=,ppid=,sid= >"$work/processes"
    left=$(awk -v sid="$sid" -v me=$$ -v parent=$PPID \
        '$3 == sid && $1 != me && $1 != parent && $2 != me && $2 != parent { print $1 }' \
        "$work/processes")
    if [ -n "$left" ]; then
        echo "test-env: ending processes left behind:" >&2
        ps -o pid=,args= -p "$(echo $left | tr ' ' ',')" >&2 || true
        kill $left 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$here/wait-for.sh"

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
pids+=($!)
if ! wait_for 20 test -s "$work/display"; then
    echo "test-env: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
wait_for 20 xdpyinfo || { echo "test-env: display $DISPLAY does not answer" >&2; exit 1; }

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# Its client list, set once its theme is loaded and the windows already there are
# managed: the check window comes before that, and a window mapped then waits for
# the rest of openbox's start.
wm_ready() { xprop -root _NET_CLIENT_LIST | grep -q 'window id'; }
wait_for 20 wm_ready || { echo "test-env: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/system_bus_socket" \
    --print-address=1 >"$work/system-bus.address" 2>/dev/null &
pids+=($!)
wait_for 20 test -s "$work/system-bus.address" || { echo "test-env: no private system bus" >&2; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus_socket"

export PATH="$here/bin:$PATH"
export QUORV_TEST_ENV_DIR="$work"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

"$@"
rc=$?
exit $rc
