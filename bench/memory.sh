#!/usr/bin/env bash
# Peak resident memory after start (VmHWM from /proc/PID/status) of the editor
# beside a bare Qt window of its size with a menu bar (bench/BareWindow.cpp),
# on a private Xvfb display (xcb platform, as users run it), in ROUNDS
# alternating rounds; prints each median. A program counts once its window is
# mapped (xdotool) and its VmHWM has stayed the same for one second.
#
# Usage: bench/memory.sh BUILD_DIR [ROUNDS]   (default 7 rounds)
# Needs the Debian packages xvfb and xdotool; builds nothing: build the
# targets tavik and tavik_bare_window first.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ROUNDS]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
rounds="${2:-7}"
tavik="$build/gui/tavik"
bare="$build/bench/tavik_bare_window"
for program in "$tavik" "$bare"; do
    [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done

. "$(dirname "${BASH_SOURCE[0]}")/private-display.sh"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY

hwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# Starts the program in the scratch folder, waits until its window is shown
# and settled, prints its VmHWM in kB and ends it. For tavik it also notes
# whether the print support library is mapped.
measure() {
    local pid last="" now same=0
    (cd "$work" && exec "$@" >/dev/null 2>&1) &
    pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null; then
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
        echo "$0: no window of $1 appeared" >&2; return 1
    fi
    while [ "$same" -lt 10 ]; do
        sleep 0.1
        now="$(hwm "$pid")"
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last="$now"; fi
    done
    if [ "$1" = "$tavik" ] && grep -q 'libQt6PrintSupport' "/proc/$pid/maps"; then
        echo "print support mapped" >>"$work/notes"
    fi
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$last"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/tavik"; : >"$work/bare"
for round in $(seq "$rounds"); do
    # Alternate which one goes first, so that neither always meets a warm cache.
    if [ $((round % 2)) -eq 1 ]; then
        measure "$tavik" >>"$work/tavik"; measure "$bare" >>"$work/bare"
    else
        measure "$bare" >>"$work/bare"; measure "$tavik" >>"$work/tavik"
    fi
done

t="$(median <"$work/tavik")"
b="$(median <"$work/bare")"
echo "peak resident memory after start, median of $rounds rounds (Xvfb, xcb):"
awk -v t="$t" -v b="$b" 'BEGIN {
    printf "  tavik        %8d kB  %6.1f MB\n", t, t / 1024
    printf "  bare window  %8d kB  %6.1f MB\n", b, b / 1024
    printf "  difference   %8d kB  %6.1f MB\n", t - b, (t - b) / 1024
}'
if [ -s "$work/notes" ]; then
    echo "  libQt6PrintSupport mapped in tavik after start: yes"
else
    echo "  libQt6PrintSupport mapped in tavik after start: no"
fi
