#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside the test environment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${QUORV_BUILD_DIR:-$top/build}
exec "$top/tests/support/test-env.sh" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
