#!/usr/bin/env bash
# Wall time of each tavik-cli command on the test fixtures beside `cp` of the
# same graphics file, in one run: ROUNDS rounds, each running every command
# RUNS times in turn, so that the machine's load falls on all of them alike.
# Prints each command's median (the median of the rounds' medians with
# hyperfine, which is used when installed; else of the rounds' means of a
# plain loop) and its ratio to cp. Given an EARLIER_BUILD_DIR, its tavik-cli
# runs every command too, in the same rounds (the two builds take turns
# going first), and its row follows each command's.
#
# The files live in a scratch folder in /dev/shm (a tmpfs) unless
# TAVIK_BENCH_DIR names another parent folder: on a disk, the sync of every
# file tavik-cli writes (cp syncs nothing) would be measured instead of the
# program.
#
# Usage: bench/cli-speed.sh BUILD_DIR [ROUNDS] [RUNS] [EARLIER_BUILD_DIR]
# (default 5 rounds of 40 runs). Builds nothing: build the target tavik-cli
# first (it builds tavik-cli-qt).
set -euo pipefail

usage="usage: $0 BUILD_DIR [ROUNDS] [RUNS] [EARLIER_BUILD_DIR]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="$(cd "$1" && pwd)/cli/tavik-cli"
rounds="${2:-5}"
runs="${3:-40}"
earlier=""
[ $# -ge 4 ] && earlier="$(cd "$4" && pwd)/cli/tavik-cli"
for program in "$cli" $earlier; do
    [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 1; }
done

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

jobs=(
    "--version"
    "export-c in.dat out.c"
    "export-asm in.dat out.asm"
    "save-font in.dat out.fcv"
    "load-font in.dat font.fcv out.dat"
    "render in.dat out.png"
    "print in.dat out.pdf"
    "import in.png imported.dat"
)
# labels[i] names commands[i] in the table; a round runs them in this order,
# or with each pair of builds swapped.
labels=("cp in.dat copy.dat")
commands=("cp in.dat copy.dat")
for job in "${jobs[@]}"; do
    labels+=("tavik-cli $job"); commands+=("$cli $job")
    if [ -n "$earlier" ]; then labels+=("  earlier build"); commands+=("$earlier $job"); fi
done
order() {  # the commands' indexes for a round
    local round="$1" i
    echo 0
    for ((i = 1; i < ${#commands[@]}; i++)); do
        if [ -n "$earlier" ] && [ $((round % 2)) -eq 0 ]; then
            [ $((i % 2)) -eq 1 ] && echo $((i + 1)) || echo $((i - 1))
        else
            echo "$i"
        fi
    done
}

# Each output is written once before timing, so every timed run replaces a
# file of its own kind, as a build's second run does.
for command in "${commands[@]}"; do $command >/dev/null 2>&1; done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >results
for round in $(seq "$rounds"); do
    mapfile -t indexes < <(order "$round")
    if command -v hyperfine >/dev/null; then
        tool="hyperfine (median of $runs runs, $rounds rounds)"
        list=()
        for i in "${indexes[@]}"; do list+=("${commands[$i]}"); done
        hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv round.csv "${list[@]}" >/dev/null 2>&1
        # command,mean,stddev,median,...: the median in seconds, in the round's order
        mapfile -t medians < <(tail -n +2 round.csv | awk -F, '{ print $(NF - 4) }')
        for k in "${!indexes[@]}"; do printf '%d\t%s\n' "${indexes[$k]}" "${medians[$k]}" >>results; done
    else
        tool="plain loop (mean of $runs runs, $rounds rounds)"
        for i in "${indexes[@]}"; do
            start=$(date +%s%N)
            for _ in $(seq "$runs"); do ${commands[$i]} >/dev/null 2>&1; done
            end=$(date +%s%N)
            printf '%d\t%s\n' "$i" "$(awk -v d=$((end - start)) -v n="$runs" 'BEGIN { print d / n / 1e9 }')" >>results
        done
    fi
done

echo "tavik-cli wall time, $tool, files on $(stat -f -c %T "$work") ($parent):"
base=""
for i in "${!commands[@]}"; do
    m="$(awk -F'\t' -v i="$i" '$1 == i { print $2 }' results | median)"
    [ -n "$base" ] || base="$m"
    awk -v m="$m" -v b="$base" -v l="${labels[$i]}" 'BEGIN { printf "  %-44s %7.2f ms  %5.2fx cp\n", l, m * 1000, m / b }'
done
