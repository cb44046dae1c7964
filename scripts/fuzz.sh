#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs one target (or all) for SECONDS each.
#   scripts/fuzz.sh TARGET|all [SECONDS]      targets: loader documents aligned_file align_run cli shapes
# SECONDS 0 replays the corpus once instead (as CI does).
# New inputs go to build-fuzz/grown/TARGET, crashes to build-fuzz/crashes/. With MERGE=1 the inputs that
# add coverage are merged into the committed corpus afterwards (look at them before committing).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(loader documents aligned_file align_run cli shapes)
which=${1:-}
seconds=${2:-60}
if [ -z "$which" ]; then
    echo "usage: scripts/fuzz.sh TARGET|all [SECONDS]   (targets: ${targets[*]})" >&2
    exit 2
fi
[ "$which" = all ] || targets=("$which")

# Absolute paths throughout: the cli target runs in a scratch folder of its own.
corpus_of() {
    if [ "$1" = loader ]; then echo "$PWD/tests/fixtures/align/fuzz-corpus"; else echo "$PWD/fuzz/corpus/$1"; fi
}

BUILD_DIR=$(realpath -m "${BUILD_DIR:-build-fuzz}")
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    "${launcher[@]}" -DBASEPAD_FUZZ=ON -DBASEPAD_BUILD_UI=OFF -DBASEPAD_BUILD_BENCH=OFF -DBASEPAD_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "${JOBS:-2}" --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
    corpus=$(corpus_of "$t")
    grown="$BUILD_DIR/grown/$t"
    mkdir -p "$grown" "$BUILD_DIR/crashes"
    if [ "$seconds" = 0 ]; then
        # Replay only: every corpus input once, no new inputs.
        echo "== fuzz_$t replaying $corpus"
        "$BUILD_DIR/fuzz/fuzz_$t" -runs=0 -timeout=60 -rss_limit_mb=4096 \
            -artifact_prefix="$BUILD_DIR/crashes/$t-" "$corpus" || status=1
        continue
    fi
    echo "== fuzz_$t for ${seconds}s (corpus $corpus)"
    "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$BUILD_DIR/crashes/$t-" "$grown" "$corpus" || status=1
    if [ "${MERGE:-0}" = 1 ]; then
        "$BUILD_DIR/fuzz/fuzz_$t" -merge=1 -max_len=4096 "$corpus" "$grown" 2>/dev/null
    fi
done
exit $status
