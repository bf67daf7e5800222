# Sourced by the bench scripts: the private servers a measured clock runs among.
#   session_begin NAME   a work folder ($work) and the list of processes ($pids) that
#                        session_end stops, newest first (the clock ends while its
#                        display and bus still answer); session_end runs at exit.
#   start_xvfb VAR SIZE  an Xvfb; VAR gets its display (":N"), VAR_server its pid.
#   use_home DIR         HOME, the XDG folders and the xdg-open log inside DIR.
#   start_session_bus DIR  a session bus of its own, ended by its process id
#                        (ending dbus-run-session would leave its bus running).
#   cpu_ns PID           on-CPU nanoseconds of all the process's threads.
# Nothing started here holds the caller's output open, so `script | tail` returns.

session_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/quorv-$1.XXXXXX")
    pids=()
    trap 'session_end; rm -rf "$work"' EXIT
}

session_end() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}

start_xvfb() {
    local var=$1 size=$2 file
    file=$(mktemp "$work/display.XXXXXX")
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$file" \
        >/dev/null 2>&1 </dev/null &
    pids+=($!)
    printf -v "${var}_server" '%s' "$!"
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    printf -v "$var" ':%s' "$(head -n1 "$file")"
}

use_home() {
    mkdir -p "$1/runtime" && chmod 700 "$1/runtime"
    export HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_DATA_HOME=$1/.local/share \
        XDG_RUNTIME_DIR=$1/runtime QUORV_XDG_OPEN_LOG=$1/xdg-open.log
}

start_session_bus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$1/bus" \
        --print-address=1 >"$1/bus.address" 2>/dev/null </dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$1/bus.address" ] && break; sleep 0.1; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$1/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
