# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Safe to run again; uses sudo when not run as root.

BUILD_PACKAGES="cmake ninja-build g++ lld qt6-base-dev fonts-dejavu-core sdcc nlohmann-json3-dev"
# clang with its sanitizer and libFuzzer runtimes, and llvm for the
# symbolizer that names the lines in sanitizer reports.
TEST_PACKAGES="make libgtest-dev libbenchmark-dev libz80ex-dev pasmo z80asm cc65 poppler-utils clang libclang-rt-14-dev llvm openmsx openmsx-data cbios"
# cpack's Debian package: dpkg-shlibdeps (dpkg-dev) and file find the
# binaries' dependencies; the package check validates the desktop entry.
TEST_PACKAGES="$TEST_PACKAGES dpkg-dev file desktop-file-utils"
# groff renders the man pages for their check (no warnings, 80 columns).
TEST_PACKAGES="$TEST_PACKAGES groff-base"

ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_build() {
    local root="$1" build="$2"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${@:3}" >/dev/null
}
