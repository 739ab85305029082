#!/usr/bin/env bash
# Builds the editor and starts it; arguments are passed on (a .dat file to open).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/packages.sh"
ensure_packages $BUILD_PACKAGES
build="$root/build/release"
configure_build "$root" "$build" -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF
cmake --build "$build" --target tavik tavik-cli
exec "$build/gui/tavik" "$@"
