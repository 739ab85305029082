#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless, then builds the
# Debian package and checks it (scripts/check-package.sh); then builds it all
# again with clang, AddressSanitizer and UndefinedBehaviorSanitizer (leak
# checking on), runs the suite there and each fuzz target for a few seconds.
# Both builds must pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/packages.sh"
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
build="$root/build/test"
configure_build "$root" "$build"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The Debian package of that build (package/tavik_VERSION_ARCH.deb): its
# fields and files checked, and run from a copy unpacked in a temporary folder.
rm -f "$build"/package/tavik_*.deb
(cd "$build" && cpack >/dev/null)
bash "$root/scripts/check-package.sh" "$build"/package/tavik_*.deb "$build"

# Any sanitizer finding fails its test; set before building, since the test
# lists are read by running the test programs.
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
asan="$root/build/asan"
configure_build "$root" "$asan" -DCMAKE_CXX_COMPILER=clang++ -DTAVIK_FUZZ=ON -DTAVIK_BUILD_BENCH=OFF
cmake --build "$asan"
ctest --test-dir "$asan" --output-on-failure -j "$(nproc)"
bash "$root/scripts/fuzz.sh" "$asan" "${TAVIK_FUZZ_SECONDS:-5}"
