# shellcheck shell=bash
# Sourced by the scripts that install and build: one short line a stage instead of
# the tools' own output, which goes to a log shown only when a stage fails.

# StageLog NAME: prints the path of a new, empty log file for NAME.
StageLog() {
    mktemp --suffix=.log "${TMPDIR:-/tmp}/quorv-clock-$1.XXXXXX"
}

# Stage LOG TEXT COMMAND...: says TEXT, runs COMMAND with all its output added to
# LOG; when it fails, shows the log's last lines and its path, and fails.
Stage() {
    local log=$1 text=$2 status=0
    shift 2
    echo "$text"
    "$@" >>"$log" 2>&1 </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "Failed (exit status $status). The last lines of the log:" >&2
        tail -n 40 "$log" >&2
        echo "The full log: $log" >&2
        return "$status"
    fi
}
