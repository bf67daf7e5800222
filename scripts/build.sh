#!/usr/bin/env bash
# Configures (once) and builds the project into build/, or into QUORV_BUILD_DIR;
# QUORV_CMAKE_ARGS are added to the first configure (e.g. -DQUORV_SANITIZE=ON),
# QUORV_WERROR=ON (as CI sets it) makes every compiler warning an error, and
# QUORV_BUILD_TESTS=OFF builds the programs only (no tests, no benchmarks).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
options=()
[ -n "${QUORV_WERROR:-}" ] && options+=("-DQUORV_WERROR=$QUORV_WERROR")
if [ -n "${QUORV_BUILD_TESTS:-}" ]; then
    options+=("-DQUORV_BUILD_TESTS=$QUORV_BUILD_TESTS" "-DQUORV_BUILD_BENCH=$QUORV_BUILD_TESTS")
fi
if [ ! -f "$build/build.ninja" ]; then
    # shellcheck disable=SC2086  # several arguments in one variable
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${options[@]}" ${QUORV_CMAKE_ARGS:-} >/dev/null
elif [ ${#options[@]} -gt 0 ]; then
    cmake -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
