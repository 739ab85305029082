#!/usr/bin/env bash
# Wall time of each tavik-cli command on the test fixtures beside `cp` of the
# same graphics file, in one run: ROUNDS rounds, each running every command
# RUNS times in turn, so that the machine's load falls on all of them alike.
# Prints each command's median (the median of the rounds' medians with
# hyperfine, which is used when installed; else of the rounds' means of a
# plain loop) and its ratio to cp.
#
# The files live in a scratch folder in /dev/shm (a tmpfs) unless
# TAVIK_BENCH_DIR names another parent folder: on a disk, the sync of every
# file tavik-cli writes (cp syncs nothing) would be measured instead of the
# program.
#
# Usage: bench/cli-speed.sh BUILD_DIR [ROUNDS] [RUNS]   (default 5 rounds of 40 runs)
# Builds nothing: build the target tavik-cli first (it builds tavik-cli-qt).
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ROUNDS] [RUNS]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="$(cd "$1" && pwd)/cli/tavik-cli"
rounds="${2:-5}"
runs="${3:-40}"
[ -x "$cli" ] || { echo "$0: $cli is not built" >&2; exit 1; }

parent="${TAVIK_BENCH_DIR:-/dev/shm}"
[ -d "$parent" ] && [ -w "$parent" ] || parent="${TMPDIR:-/tmp}"
work="$(mktemp -d -p "$parent")"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root/tests/fixtures/dat/small-varied.dat" in.dat
cp "$root/tests/fixtures/fcv/small.fcv" font.fcv
"$cli" render in.dat in.png
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Each output is written once before timing, so every timed run replaces a
# file of its own kind, as a build's second run does.
commands=(
    "cp in.dat copy.dat"
    "$cli --version"
    "$cli export-c in.dat out.c"
    "$cli export-asm in.dat out.asm"
    "$cli save-font in.dat out.fcv"
    "$cli load-font in.dat font.fcv out.dat"
    "$cli render in.dat out.png"
    "$cli print in.dat out.pdf"
    "$cli import in.png imported.dat"
)
for command in "${commands[@]}"; do $command >/dev/null 2>&1; done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >results
if command -v hyperfine >/dev/null; then
    tool="hyperfine (median of $runs runs, $rounds rounds)"
    for round in $(seq "$rounds"); do
        hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv "round$round.csv" "${commands[@]}" >/dev/null 2>&1
        # command,mean,stddev,median,...: the median in seconds
        tail -n +2 "round$round.csv" | awk -F, -v OFS='\t' '{ print NR, $(NF - 4) }' >>results
    done
else
    tool="plain loop (mean of $runs runs, $rounds rounds)"
    for round in $(seq "$rounds"); do
        i=0
        for command in "${commands[@]}"; do
            i=$((i + 1))
            start=$(date +%s%N)
            for _ in $(seq "$runs"); do $command >/dev/null 2>&1; done
            end=$(date +%s%N)
            printf '%d\t%s\n' "$i" "$(awk -v d=$((end - start)) -v n="$runs" 'BEGIN { print d / n / 1e9 }')" >>results
        done
    done
fi

echo "tavik-cli wall time, $tool, files on $(stat -f -c %T "$work") ($parent):"
base=""
i=0
for command in "${commands[@]}"; do
    i=$((i + 1))
    m="$(awk -F'\t' -v i="$i" '$1 == i { print $2 }' results | median)"
    [ -n "$base" ] || base="$m"
    label="${command#"$cli" }"
    [ "$command" = "${commands[0]}" ] || label="tavik-cli $label"
    awk -v m="$m" -v b="$base" -v l="$label" 'BEGIN { printf "  %-44s %7.2f ms  %5.2fx cp\n", l, m * 1000, m / b }'
done
