#!/usr/bin/env bash
# Fails when a C++ file is not as clang-format (Debian 12's, with the project's
# .clang-format) lays it out, naming the places; `--fix` lays them out instead.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --fix ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
else
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi
