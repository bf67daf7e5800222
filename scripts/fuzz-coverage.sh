#!/usr/bin/env bash
# Line coverage of the code each fuzz target reaches with its seeds and the corpus
# kept by scripts/fuzz.sh: builds the targets with clang's source coverage
# (build-fuzz-cov/), runs each input once, prints llvm-cov's report of src/.
#   scripts/fuzz-coverage.sh [NAME...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORV_FUZZ_COV_BUILD_DIR:-$top/build-fuzz-cov}
corpora=${QUORV_FUZZ_BUILD_DIR:-$top/build-fuzz}/corpus

"$top/scripts/install-deps.sh" --tests
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORV_FUZZ=ON -DQUORV_BUILD_TESTS=OFF -DQUORV_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
        -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
fi
cmake --build "$build" --target fuzzers -j "$(nproc)" >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for dir in "$top"/fuzz/seeds/*/; do names+=("$(basename "$dir")"); done
fi
mkdir -p "$build/profiles"
for name in "${names[@]}"; do
    inputs=("$top/fuzz/seeds/$name")
    [ -d "$corpora/$name" ] && inputs+=("$corpora/$name")
    rm -f "$build/profiles/$name".*
    LLVM_PROFILE_FILE="$build/profiles/$name.profraw" \
        "$build/fuzz_$name" -runs=0 "${inputs[@]}" >/dev/null 2>&1
    llvm-profdata merge -sparse "$build/profiles/$name.profraw" -o "$build/profiles/$name.profdata"
    echo "== $name"
    # Only our own code: not Qt's headers, the fuzz target itself or generated files.
    llvm-cov report "$build/fuzz_$name" -instr-profile="$build/profiles/$name.profdata" \
        -ignore-filename-regex='^/usr/|/fuzz/|_autogen/' | sed "s|$top/||"
done
