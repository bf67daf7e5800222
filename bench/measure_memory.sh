#!/usr/bin/env bash
# Memory of running clocks, for one build or several measured in turn in one run:
#   bench/measure_memory.sh [CLOCKS] [BUILD_DIR...]
# Starts CLOCKS clocks (4) of each build on one Xvfb with a session bus and a
# PulseAudio null sink of their own, lets them settle, and prints for each clock
# VmRSS, and Pss and Private_Dirty from /proc/PID/smaps_rollup, with whether Qt
# Multimedia or libsndfile is mapped into the clock. Then each clock's alarm
# (a notice at 07:30, the clocks started at 07:29:40 by libfaketime) rings, and
# the same figures follow, with those of any alarm player process the clock started.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
clocks=${1:-4}
shift || true
builds=("${@:-${QUORV_BUILD_DIR:-$top/build}}")
faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

# shellcheck source=bench/session.sh
. "$top/bench/session.sh"
session_begin memory
start_xvfb DISPLAY 1280x1024
export DISPLAY
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
start_session_bus "$work"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disable-shm=yes --log-level=error \
    --load="module-null-sink sink_name=nullsink" \
    --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

figures() {  # figures LABEL PID: one line
    local rss pss dirty sound=no
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$2/status")
    pss=$(awk '/^Pss:/ { print $2 }' "/proc/$2/smaps_rollup")
    dirty=$(awk '/^Private_Dirty:/ { print $2 }' "/proc/$2/smaps_rollup")
    grep -qE 'libQt6Multimedia|libsndfile' "/proc/$2/maps" && sound=yes
    printf '  %-22s RSS %6d kB  PSS %6d kB  private dirty %6d kB  sound libraries mapped: %s\n' \
        "$1" "$rss" "$pss" "$dirty" "$sound"
}
report() {  # report BUILD WHEN
    echo "$1, $2:"
    local i pid child
    for ((i = 1; i <= clocks; i++)); do
        pid=${clock_pids[i - 1]}
        figures "clock Mem$i" "$pid"
        for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
            figures "  its $(cat /proc/"$child"/comm)" "$child"
        done
    done
}

each_window() {  # each_window PATTERN TENTHS: waits for PATTERN with %d from 1 to CLOCKS
    local i
    for ((i = 1; i <= clocks; i++)); do
        for _ in $(seq "$2"); do
            # shellcheck disable=SC2059  # the pattern is the format
            xdotool search --name "$(printf "$1" "$i")" >/dev/null 2>&1 && break
            sleep 0.1
        done
    done
}

for build in "${builds[@]}"; do
    home=$work/home-$(basename "$(dirname "$build")")-$(basename "$build")
    mkdir -p "$home"
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
    data="$XDG_DATA_HOME/QuorvSoft/Quorv Clock"
    mkdir -p "$data"
    clock_pids=()
    for ((i = 1; i <= clocks; i++)); do
        # A notice at 07:30 playing the built-in sound for a minute.
        python3 -c 'import struct, sys
record = struct.pack("<diiii", 450 / 1440, 1, 0, 0, 0) + bytes(range(24, 56))
record += b"Memory".ljust(255) + b"Default Alarm Sound".ljust(255)
sys.stdout.buffer.write(record)' >"$data/Mem$i.cfg"
        LD_PRELOAD=$faketime FAKETIME="@2026-03-10 07:29:40" TZ=UTC \
            "$build/quorv-clock" "Mem$i" >/dev/null 2>&1 </dev/null &
        clock_pids+=($!)
        pids+=($!)
    done
    each_window '^Quorv Clock \{Mem%d\}$' 100
    sleep 3
    report "$build" "idle"
    each_window 'Mem%d  -  ' 300  # the notices
    sleep 2
    report "$build" "ringing"
    for pid in "${clock_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
done
