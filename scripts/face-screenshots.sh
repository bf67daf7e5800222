#!/usr/bin/env bash
# Screenshots of the clock face for a look by eye, on a private X server:
#   scripts/face-screenshots.sh [OUTDIR]   (default: shots/)
# default look with the buttons shown; 12-hour format at 15:07:09 (libfaketime);
# the largest size; the "蓝色之夜" colours.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
out=${1:-$top/shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${QUORV_TEST_ENV_DIR:-}" ]; then
    exec "$top/tests/support/test-env.sh" "$0" "$out"
fi

key='HKEY_CURRENT_USER\Software\Quorv Clock\Default'
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n1)

# shot NAME "REG VALUES" [FAKETIME] [hover]: FAKETIME "@date time" starts the
# clock there, "date time" keeps it standing there.
shot() {
    local name=$1 values=$2 fake=${3:-} hover=${4:-}
    local home
    home=$(mktemp -d)
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    (
        export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
            XDG_RUNTIME_DIR=$home/runtime QUORV_XDG_OPEN_LOG=$home/xdg-open.log
        if [ -n "$values" ]; then
            "$build/quorv-reg" add "$key" /v Enable /t REG_DWORD /d 1 /f >/dev/null
            "$build/quorv-reg" add "$key" /v TimeZoneIndex /t REG_DWORD /d 33 /f >/dev/null
            for pair in $values; do
                "$build/quorv-reg" add "$key" /v "${pair%%=*}" /t REG_DWORD /d "${pair#*=}" /f >/dev/null
            done
        fi
        if [ -n "$fake" ]; then
            LD_PRELOAD=$faketime_lib FAKETIME="$fake" "$build/quorv-clock" Default &
        else
            "$build/quorv-clock" Default &
        fi
        pid=$!
        for _ in $(seq 100); do
            xdotool search --classname quorv-clock >/dev/null 2>&1 && break
            sleep 0.1
        done
        sleep 1
        if [ -n "$hover" ]; then
            # Onto the second ring at twelve first (always drawn): the buttons take
            # the mouse only once they are drawn.
            xdotool mousemove 123 30 sleep 0.3 mousemove 124 31 sleep 0.5 mousemove $hover \
                sleep 0.3 mousemove_relative 1 1
        else
            xdotool mousemove 1000 900
        fi
        sleep 1
        import -window root -crop 640x640+0+0 "$out/$name.png"
        kill "$pid"
        wait "$pid" || true
    )
    rm -rf "$home"
    echo "$out/$name.png"
}

xsetroot -solid '#3A6EA5'
shot default "" "" "$((2 * 123 - 10)) 30"
shot 12-hour-15-07-09 "" "@2026-12-18 15:07:09"
shot 24-hour-00-00-00 "TimeFormat=1 BackgroundColor=0xFF000000" "2026-12-19 00:00:00"
shot 24-hour-23-59-59 "TimeFormat=1 BackgroundColor=0xFF000000" "2026-12-18 23:59:59"
shot largest "ClockRadius=128 HourCircleWidth=50 MinuteCircleWidth=50 SecondCircleWidth=50 BackgroundColor=0xFF000000"
shot blue-night "ClockTheme=2 TimeFontColor=0xFF0099FF DateFontColor=0xCC00B0E4 ClockScaleColor=0x7700B0E4 BackgroundColor=0xFF000000" "" "$((2 * 123 - 10)) 50"
