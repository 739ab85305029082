#!/usr/bin/env bash
# Redraws the committed icon files, gui/icon/hicolor/<N>x<N>/apps/tavik.png
# and gui/icon/hicolor/scalable/apps/tavik.svg, from the designs in
# gui/icon/AppIcon.cpp:
#   bash scripts/draw-icon.sh [BUILD_DIR]     (default: build/icon)
# It builds tavik_icon_writer in BUILD_DIR (configuring it if needed) and runs
# it. Commit the files it writes: a test compares them with the drawing code.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/icon}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tavik_icon_writer
"$build/gui/tavik_icon_writer" "$root/gui/icon/hicolor"
