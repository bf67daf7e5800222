#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each from its seeds:
#   scripts/fuzz.sh [SECONDS] [NAME...]
# SECONDS per target (default 60; 0 runs only the seeds and what earlier runs kept);
# NAMEs as in fuzz/seeds/ (default: all). New inputs are kept in build-fuzz/corpus/NAME
# for the next run. A crash, a leak, a failed check or an input that takes more than
# 1 s stops that target, is saved as build-fuzz/findings/NAME-*, and fails the script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${QUORV_FUZZ_BUILD_DIR:-$top/build-fuzz}

"$top/scripts/install-deps.sh" --tests
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORV_FUZZ=ON -DQUORV_BUILD_TESTS=OFF -DQUORV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzzers -j "$(nproc)"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for dir in "$top"/fuzz/seeds/*/; do names+=("$(basename "$dir")"); done
fi
if [ "$seconds" -eq 0 ]; then
    length=(-runs=0)
else
    length=(-max_total_time="$seconds")
fi
mkdir -p "$build/findings" "$build/logs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
printf '%-18s %12s %8s %8s %8s\n' target executions cov ft corpus
for name in "${names[@]}"; do
    fuzzer=$build/fuzz_$name
    if [ ! -x "$fuzzer" ]; then
        echo "$name: no target fuzz_$name (a quorv_add_fuzzer line in fuzz/CMakeLists.txt?)" >&2
        failed+=("$name")
        continue
    fi
    dict=()
    [ -f "$top/fuzz/$name.dict" ] && dict=(-dict="$top/fuzz/$name.dict")
    mkdir -p "$build/corpus/$name"
    log=$build/logs/$name.log
    if ! "$fuzzer" "${length[@]}" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "${dict[@]}" \
        "$build/corpus/$name" "$top/fuzz/seeds/$name" >"$log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$log" >&2
    fi
    # The last status line: "#N ... cov: C ft: F corp: K/..."
    status=$(grep -E '^#[0-9]+' "$log" | tail -n1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
    corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$status")
    printf '%-18s %12s %8s %8s %8s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]} (logs in $build/logs, inputs in $build/findings)" >&2
    exit 1
fi
