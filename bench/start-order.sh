#!/usr/bin/env bash
# Writes gui/start-order.txt: the functions of the editor's own code that run
# from start until its window is shown, one mangled name a line. The link
# puts them first in the executable (gui/CMakeLists.txt), so that the code
# only later commands use stays on disk. Run it again after larger changes
# to the start path; names that no longer exist are ignored by the link.
#
# Usage: bench/start-order.sh BUILD_DIR   (tavik built there)
# Needs valgrind, xvfb and xdotool.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build="$(cd "$1" && pwd)"
tavik="$build/gui/tavik"
out="$(cd "$(dirname "$0")/.." && pwd)/gui/start-order.txt"
[ -x "$tavik" ] || { echo "$0: $tavik is not built" >&2; exit 1; }
for tool in valgrind Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done

. "$(dirname "${BASH_SOURCE[0]}")/private-display.sh"

(cd "$work" && exec valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/calls" "$tavik" >/dev/null 2>&1) &
pid=$!
if ! timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null; then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    echo "$0: no window of $tavik appeared" >&2; exit 1
fi
sleep 3  # the first activation and paint
kill "$pid"; wait "$pid" 2>/dev/null || true

# Callgrind names each object and function once, "ob=(N) name", and then by
# number alone; keep the functions whose object is the executable.
awk -v exe="$tavik" '
    match($0, /^c?ob=\([0-9]+\)/) {
        id = substr($0, 1, RLENGTH); sub(/^c?ob=/, "", id)
        if (length($0) > RLENGTH) ob[id] = substr($0, RLENGTH + 2)
        if ($0 ~ /^ob=/) current = ob[id]
        next
    }
    match($0, /^c?fn=\([0-9]+\)/) {
        id = substr($0, 1, RLENGTH); sub(/^c?fn=/, "", id)
        if (length($0) > RLENGTH) fn[id] = substr($0, RLENGTH + 2)
        if ($0 ~ /^fn=/ && current == exe && fn[id] !~ /^0x|^\(/) print fn[id]
    }' "$work/calls" | LC_ALL=C sort -u >"$work/order"
[ -s "$work/order" ] || { echo "$0: no function of $tavik was recorded" >&2; exit 1; }
mv "$work/order" "$out"
echo "$0: $(wc -l <"$out") functions in $out"
