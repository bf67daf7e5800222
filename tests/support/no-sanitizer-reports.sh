#!/usr/bin/env bash
# Fails, showing them, when the sanitizers wrote any report into the folder given.
set -u
dir=$1
shopt -s nullglob
reports=("$dir"/*)
[ ${#reports[@]} -eq 0 ] && exit 0
for report in "${reports[@]}"; do
    echo "==== $report"
    cat "$report"
done
exit 1
