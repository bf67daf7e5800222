#!/usr/bin/env bash
# The Debian package on a desktop: unpacked into a folder of its own (apt cannot
# install it here), its launcher started by GLib's launcher, which reads Exec= by the
# Desktop Entry rules as the desktop's menu does, with the package's programs first
# on PATH. The clock "Default" runs from the installed program, its window names the
# launcher, and once closed its autostart entry starts the installed program again.
# Needs the test environment's X server and window manager.
#   test_desktop_launch.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../support/take-orphans.sh" "$@"
build=$1
id=example.quorvsoft.QuorvClock
. "$(dirname "$0")/../support/wait-for.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-desktop.XXXXXX")
work=$(cd "$work" && pwd -P)  # the program's path as /proc shows it
clocks=()
cleanup() {
    local pid
    for pid in "${clocks[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
dpkg-deb -x "$(ls "$work"/package/quorv-clock_*_*.deb)" "$work/root"
installed=$work/root/usr/bin/quorv-clock

mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_RUNTIME_DIR=$work/runtime QUORV_XDG_OPEN_LOG=$work/xdg-open.log
export PATH=$work/root/usr/bin:$PATH XDG_DATA_DIRS=$work/root/usr/share:/usr/share
unset QT_QPA_PLATFORM

# The running clock "Default": its window, and the process that shows it.
window=
clock_window() {
    window=$(xdotool search --name '^Quorv Clock \{Default\}$' | head -n1)
    [ -n "$window" ]
}
launch() {  # launch DESKTOP_FILE: as the desktop starts it; sets window and pid
    gio launch "$1" || fail "gio cannot launch $1"
    wait_for 20 clock_window || fail "no clock window after launching $1"
    pid=$(xdotool getwindowpid "$window")
    clocks+=("$pid")
    [ "$(readlink "/proc/$pid/exe")" = "$installed" ] ||
        fail "$1 started $(readlink "/proc/$pid/exe"), not the installed program"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
close() {  # as the user closes it, with the window manager's Alt+F4
    # xdotool complains of properties it reads on the way; the clock ending is what counts.
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    wait_for 20 ended || fail "the clock did not end when closed"
}
property() { xprop -id "$window" "$1" | sed -n 's/^[^=]*= //p'; }

launch "$work/root/usr/share/applications/$id.desktop"
[ "$(property _GTK_APPLICATION_ID)" = "\"$id\"" ] || fail "application id $(property _GTK_APPLICATION_ID)"
[ "$(property _KDE_NET_WM_DESKTOP_FILE)" = "\"$id\"" ] || fail "desktop file $(property _KDE_NET_WM_DESKTOP_FILE)"
class=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$id.desktop")
[ "$(property WM_CLASS)" = "\"quorv-clock\", \"$class\"" ] ||
    fail "window class $(property WM_CLASS), the launcher says $class"
close

entry=$XDG_CONFIG_HOME/autostart/quorv-clock-default.desktop
[ -f "$entry" ] || fail "no autostart entry after closing"
desktop-file-validate "$entry" || fail "autostart entry not valid"
# As the session starts it at the next login: the installed program again.
launch "$entry"
close
echo "launched from $installed; autostart: $(sed -n 's/^Exec=//p' "$entry")"
