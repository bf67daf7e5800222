#!/usr/bin/env bash
# The clock's window checks (test_window_managers) under one window manager, on an
# X server and a session bus of their own, once without a compositing manager and
# once with one, where the window manager allows either:
#   test_window_managers.sh WM TEST_EXECUTABLE
# WM is openbox, xfwm4, icewm, fluxbox, i3, mutter or kwin_x11. A window manager or
# compositor that is not installed skips the test (status 77) with its reason.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/take-orphans.sh" "$@"
. "$here/../support/wait-for.sh"
wm=$1
checks=$2

# Each mode: "compositor program" (none: no compositing manager at all; own: the
# window manager's own, which it cannot go without).
case $wm in
    openbox) modes=(none xcompmgr) ;;
    xfwm4) modes=(none own) ;;
    icewm) modes=(none xcompmgr) ;;
    fluxbox) modes=(none picom) ;;
    i3) modes=(none picom) ;;
    # mutter is a compositing manager on X11 and cannot be one without compositing.
    mutter) modes=(own) ;;
    kwin_x11) modes=(none own) ;;
    *) echo "unknown window manager $wm" >&2; exit 2 ;;
esac
for program in "$wm" "${modes[@]}"; do
    case $program in none | own) continue ;; esac
    if ! command -v "$program" >/dev/null; then
        echo "SKIPPED: $program is not installed (scripts/packages.txt names its package)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-wm-$wm.XXXXXX")
pids=()
# Gone, or a zombie waiting for us.
ended() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}
stop_all() {
    local i
    # Newest first: the compositor and the window manager end while the server answers.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        # Ended for good after a while: fluxbox waited on a message box it had started.
        wait_for 5 ended "${pids[i]}" || kill -KILL "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The window manager's own configuration, where its defaults do not fit a test:
# fluxbox takes its actions from fluxbox-remote; i3 starts no bar (the test maps a
# dock of its own everywhere) and no wizard; KWin four desktops (its default is one).
configure() {
    local home=$1
    mkdir -p "$home/.fluxbox" "$home/.config/i3"
    printf 'session.screen0.allowRemoteActions: true\nsession.screen0.workspaces: 4\n' \
        >"$home/.fluxbox/init"
    # No wallpaper: its setter pops up a message box where it finds no image tool.
    echo 'background: none' >"$home/.fluxbox/overlay"
    cat >"$home/.config/i3/config" <<'EOF'
# i3 config file (v4)
font pango:DejaVu Sans 8
focus_follows_mouse no
EOF
    printf '[Desktops]\nNumber=4\nRows=1\n[Compositing]\nBackend=OpenGL\n' \
        >"$home/.config/kwinrc"
}

run_mode() {
    local mode=$1 dir="$work/$1"
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/runtime"
    configure "$dir/home"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 </dev/null &
    pids+=($!)
    wait_for 20 test -s "$dir/display" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$dir/display")"
    wait_for 20 xdpyinfo || { echo "display $DISPLAY does not answer" >&2; return 1; }
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" \
        --print-address=1 >"$dir/bus.address" 2>/dev/null </dev/null &
    pids+=($!)
    wait_for 20 test -s "$dir/bus.address" || { echo "no session bus" >&2; return 1; }

    local command=()
    case $wm in
        openbox) command=(openbox --sm-disable) ;;
        xfwm4) command=(xfwm4 --replace "--compositor=$([ "$mode" = own ] && echo on || echo off)") ;;
        icewm) command=(icewm) ;;
        fluxbox) command=(fluxbox) ;;
        i3) command=(i3) ;;
        mutter) command=(mutter --x11 --replace --sm-disable) ;;
        kwin_x11) command=(kwin_x11 --replace) ;;
    esac
    (
        export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/runtime"
        export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/bus.address")
        [ "$wm" = kwin_x11 ] && [ "$mode" = none ] && export KWIN_COMPOSE=N
        exec "${command[@]}"
    ) >"$dir/wm.log" 2>&1 </dev/null &
    pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_for 30 wm_ready || { echo "$wm did not start" >&2; cat "$dir/wm.log" >&2; return 1; }
    case $mode in
        xcompmgr) xcompmgr >"$dir/compositor.log" 2>&1 </dev/null & pids+=($!) ;;
        picom) picom --backend xrender --no-fading-openclose >"$dir/compositor.log" 2>&1 \
            </dev/null & pids+=($!) ;;
    esac

    local status
    echo "=== $wm, compositor: $mode"
    QUORV_WM=$wm QUORV_COMPOSITOR=$mode QUORV_WM_HOME="$dir/home" \
        DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/bus.address") \
        "$here/../support/with-test-home.sh" "$checks"
    status=$?
    [ $status -eq 0 ] || { echo "--- $wm's log:"; tail -n 20 "$dir/wm.log"; }
    stop_all
    return $status
}

failed=0
for mode in "${modes[@]}"; do
    run_mode "$mode" || failed=1
done
exit $failed
