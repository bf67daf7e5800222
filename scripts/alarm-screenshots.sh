#!/usr/bin/env bash
# Screenshots of the alarm notice for a look by eye, on a private X server:
#   scripts/alarm-screenshots.sh [OUTDIR]   (default: shots/)
# a plain notice with a Chinese note, one with a note longer than the notice holds
# (a long word without spaces, more lines than fit), and a shutdown countdown a
# few seconds in.
# The clock starts two seconds before the alarm's minute (libfaketime); the
# alarm file is written here byte by byte, not by the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
out=${1:-$top/shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${QUORV_TEST_ENV_DIR:-}" ]; then
    exec "$top/tests/support/test-env.sh" "$0" "$out"
fi

faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n1)

# alarm_file FILE ACTION NOTE: one enabled alarm at 07:30, "Default Alarm Sound";
# the note in the files' own GB18030, "\n" a line break.
alarm_file() {
    /usr/bin/python3 - "$@" <<'PY'
import struct, sys
path, action = sys.argv[1], int(sys.argv[2])
note = sys.argv[3].replace('\\n', '\n').encode('gb18030')
def text(b): return b[:255].ljust(255, b' ')
record = struct.pack('<diiii', 0.3125, 1, 0, action, 0) + bytes(32) \
    + text(note) + text(b'Default Alarm Sound')
open(path, 'wb').write(record)
PY
}

# shot NAME ACTION NOTE SECONDS: the screen SECONDS after the alarm fired.
shot() {
    local name=$1 action=$2 note=$3 wait=$4 home
    home=$(mktemp -d)
    mkdir -p "$home/runtime" "$home/data/QuorvSoft/Quorv Clock" && chmod 700 "$home/runtime"
    alarm_file "$home/data/QuorvSoft/Quorv Clock/Default.cfg" "$action" "$note"
    (
        export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
            XDG_RUNTIME_DIR=$home/runtime QUORV_XDG_OPEN_LOG=$home/xdg-open.log TZ=UTC
        LD_PRELOAD=$faketime_lib FAKETIME="@2026-03-10 07:29:58" "$build/quorv-clock" Default &
        pid=$!
        for _ in $(seq 100); do
            xdotool search --name 'Default  -  ' >/dev/null 2>&1 && break
            sleep 0.1
        done
        sleep "$wait"
        import -window root "$out/$name.png"
        kill "$pid"
        wait "$pid" || true
    )
    rm -rf "$home"
    echo "$out/$name.png"
}

xsetroot -solid '#3A6EA5'
shot notice-chinese 0 "该喝水了！起来走一走，休息一下眼睛 & 伸个懒腰。" 1
shot notice-long 0 "起床：SupercalifragilisticexpialidociousSupercalifragilisticexpialidocious\n一\n二\n三\n四\n五\n六\n七\n八\n九\n十\n十一\n十二" 1
shot countdown-shutdown 1 "" 4
