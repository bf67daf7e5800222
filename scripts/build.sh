#!/usr/bin/env bash
# Configures (once) and builds the project into build/, or into QUORV_BUILD_DIR;
# QUORV_CMAKE_ARGS are added to the first configure (e.g. -DQUORV_SANITIZE=ON),
# QUORV_WERROR=ON (as CI sets it) makes every compiler warning an error, and
# QUORV_BUILD_TESTS=OFF builds the programs only (no tests, no benchmarks) until a
# build without it, which builds everything again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_BUILD_DIR:-$top/build}
options=()
[ -n "${QUORV_WERROR:-}" ] && options+=("-DQUORV_WERROR=$QUORV_WERROR")
tests=${QUORV_BUILD_TESTS:-ON}
if [ "$(sed -n 's/^QUORV_BUILD_TESTS:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null)" != "$tests" ]; then
    options+=("-DQUORV_BUILD_TESTS=$tests" "-DQUORV_BUILD_BENCH=$tests")
fi
if [ ! -f "$build/build.ninja" ]; then
    # shellcheck disable=SC2086  # several arguments in one variable
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${options[@]}" ${QUORV_CMAKE_ARGS:-} >/dev/null
elif [ ${#options[@]} -gt 0 ]; then
    cmake -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
