#!/usr/bin/env bash
# Runs each fuzz target of a TAVIK_FUZZ=ON build for SECONDS seconds, starting
# from the seeds in fuzz/corpus/NAME/, and prints its executions. Inputs the
# fuzzer finds new go to a scratch folder, never into the repository; a
# finding stops its target, is kept in BUILD_DIR/fuzz/findings/ and fails the
# script. Replay one with: BUILD_DIR/fuzz/tavik_fuzz_NAME FILE
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: scripts/fuzz.sh BUILD_DIR SECONDS" >&2
    exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
findings="$build/fuzz/findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Longest input per target: a whole DAT file; a prototype target up to past
# its upper bound; a picture of 300 x 300 pixels given whole; a project of
# every member (tests/fixtures/project/rich.tavik is 68 KB).
max_len() {
    case "$1" in
        dat) echo 40000 ;;
        prototype) echo 33000 ;;
        import) echo 360007 ;;
        project) echo 80000 ;;
        *) echo 4096 ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
shopt -s nullglob
targets=("$build"/fuzz/tavik_fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "No fuzz targets in $build/fuzz: configure with CXX=clang++ -DTAVIK_FUZZ=ON" >&2
    exit 2
fi
failed=0
for target in "${targets[@]}"; do
    name="${target##*/tavik_fuzz_}"
    mkdir -p "$scratch/$name"
    log="$scratch/$name.log"
    if TMPDIR="$scratch" "$target" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=60 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$scratch/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
        echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
    else
        failed=1
        tail -n 60 "$log" >&2
        echo "fuzz $name: FINDING (input kept in $findings/)" >&2
    fi
done
exit $failed
