#!/usr/bin/env bash
# Runs one test with its own HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME
# and XDG_RUNTIME_DIR, and a log of what it handed to xdg-open; removes them after.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/quorv-test.XXXXXX")
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
    QUORV_XDG_OPEN_LOG="$root/xdg-open.log" QUORV_TEST_ROOT="$root"

"$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
while :; do
    wait "$child"
    rc=$?
    kill -0 "$child" 2>/dev/null || break
done
rm -rf "$root"
exit "$rc"
