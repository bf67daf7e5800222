#!/usr/bin/env bash
# Configures (once) and builds the project into build/.
# QUORV_WERROR=ON (as CI sets it) makes every compiler warning an error.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
options=()
[ -n "${QUORV_WERROR:-}" ] && options+=("-DQUORV_WERROR=$QUORV_WERROR")
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
elif [ ${#options[@]} -gt 0 ]; then
    cmake -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
