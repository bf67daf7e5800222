#!/usr/bin/env bash
# Installs what is missing (the clock's packages and the tests'), builds everything,
# and runs every test inside the test environment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=stages.sh
. "$top/scripts/stages.sh"
"$top/scripts/install-deps.sh" --tests
build=${QUORV_BUILD_DIR:-$top/build}
log=$(StageLog build)
Stage "$log" "Building…" env QUORV_BUILD_TESTS=ON "$top/scripts/build.sh"
rm -f "$log"
echo "Running the tests…"
exec "$top/tests/support/test-env.sh" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
