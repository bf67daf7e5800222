#!/usr/bin/env bash
# Runs a command in a Wayland session as X programs see one: Weston headless with
# Xwayland, a second server beside the test environment's Xvfb and openbox.
# DISPLAY is Xwayland's, WAYLAND_DISPLAY Weston's (a full path, so that a test's own
# XDG_RUNTIME_DIR does not lose it), XDG_SESSION_TYPE=wayland, and
# QUORV_TEST_SERVER=xwayland tells a test which server it faces. Weston is ended
# when the command ends.
#   with-weston.sh COMMAND...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/take-orphans.sh" "$@"
. "$here/wait-for.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-weston.XXXXXX")
weston_pid=
# Weston's own clients (its shell, Xwayland) end after it, as orphans of this script.
alone() { ! pgrep -P $$; }
cleanup() {
    [ -z "$weston_pid" ] || { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; }
    wait_for 10 alone
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Pixman, so that screenshots can be taken (headless draws nothing by default);
# the debug protocol for Weston's timeline; without the start-up fade, which
# repaints the whole screen and hides a window whose frames stopped; no panel,
# whose clock would repaint; no idle blanking.
mkdir -m 700 "$work/runtime"
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
panel-position=none
startup-animation=none
locking=false
EOF
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --use-pixman --xwayland \
    --socket=quorv-wayland --width=1024 --height=768 --debug --config="$work/weston.ini" \
    --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
listening() { grep -q 'xserver listening on display' "$work/weston.log"; }
if ! wait_for 20 listening; then
    echo "with-weston: Weston with Xwayland did not start" >&2
    cat "$work/weston.out" "$work/weston.log" >&2
    exit 1
fi
DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
export DISPLAY WAYLAND_DISPLAY=$work/runtime/quorv-wayland XDG_SESSION_TYPE=wayland
export QUORV_TEST_SERVER=xwayland
# Xwayland starts on the first client; the command finds it answering.
wait_for 20 xdpyinfo || { echo "with-weston: Xwayland on $DISPLAY does not answer" >&2; exit 1; }

"$@"
exit $?
