#!/usr/bin/env bash
# Checks the Debian package built from a build folder:
#   bash scripts/check-package.sh PACKAGE.deb BUILD
# its control fields (name, the build's version, Depends computed from the
# binaries), its contents (every installed file, nothing outside usr/), and
# an unpacked copy in a temporary folder: tavik-cli --version, a render
# (through the Qt half), an export compared with the build's own tavik-cli,
# tavik --version, the desktop entry, the man pages, the completion and a
# game built with the installed kit. Writes nowhere but that folder; the
# first failure ends it with a line saying what is wrong.
set -euo pipefail

fail() {
    echo "check-package: $*" >&2
    exit 1
}

[ $# -eq 2 ] || fail "usage: check-package.sh PACKAGE.deb BUILD"
deb="$1"
build="$2"
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -f "$deb" ] || fail "no package $deb"
cli="$build/cli/tavik-cli"
[ -x "$cli" ] || fail "no tavik-cli in $build/cli"
version="$("$cli" --version)" || fail "the build's tavik-cli --version failed"
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")" || fail "cannot read $build/CMakeCache.txt"
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in $build/CMakeCache.txt"

# Control fields.
info="$(dpkg-deb -I "$deb")" || fail "dpkg-deb -I cannot read $deb"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = tavik ] || fail "Package is '$(field Package)', not tavik"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
depends="$(field Depends)"
names="$(tr ',|' '\n\n' <<<"$depends" | sed 's/([^)]*)//; s/^ *//; s/ *$//')"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libc6 libstdc++6; do
    grep -Fxq "$lib" <<<"$names" || fail "Depends does not name $lib: $depends"
done

# Contents: every file installed, nothing outside usr/.
listing="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||; s|/$||')" || fail "dpkg-deb -c cannot read $deb"
outside="$(grep -Ev '^(usr(/.*)?)?$' <<<"$listing" || true)"
[ -z "$outside" ] || fail "files outside usr/: $outside"
kit=usr/share/tavik/kit
expected=(
    usr/bin/tavik usr/bin/tavik-cli
    usr/libexec/tavik/tavik-cli-qt "usr/$libdir/tavik/libtavik_print.so"
    $kit/README.md $kit/include/tavik.h $kit/include/coleco.h
    $kit/lib/tavik_coleco.lib $kit/lib/tavik_msx.lib $kit/lib/crt0_coleco.rel $kit/lib/crt0_msx.rel
    $kit/crt0_coleco.s $kit/crt0_msx.s $kit/src/coleco/tavik_ports.s $kit/src/msx/tavik_ports.s
    $kit/src/vdp_init.s $kit/src/vram_copy.s $kit/src/vram_fill.s $kit/src/vram_unrle.s $kit/src/vram_unzx0.s
    $kit/src/vram_unzx0_window.s $kit/src/zx0_gamma.s
    $kit/src/map_draw.s
    usr/share/doc/tavik/copyright
    usr/share/applications/tavik.desktop
    usr/share/icons/hicolor/scalable/apps/tavik.svg
    usr/share/man/man1/tavik.1.gz usr/share/man/man1/tavik-cli.1.gz
    usr/share/bash-completion/completions/tavik-cli
    usr/share/bash-completion/completions/tavik
)
for n in 16 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${n}x${n}/apps/tavik.png"); done
for path in "${expected[@]}"; do
    grep -Fxq "$path" <<<"$listing" || fail "the package has no $path"
done

# The unpacked copy.
tmp="$(mktemp -d)"
trap 'rm -rf -- "$tmp"' EXIT
root="$tmp/root"
work="$tmp/work"
mkdir "$root" "$work" "$work/game"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x cannot unpack $deb"
unpacked="$root/usr/bin/tavik-cli"

got="$("$unpacked" --version)" || fail "the unpacked tavik-cli --version failed"
[ "$got" = "$version" ] || fail "the unpacked tavik-cli --version printed '$got', not $version"
got="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/tavik" --version)" || fail "the unpacked tavik --version failed"
[ "$got" = "tavik $version" ] || fail "the unpacked tavik --version printed '$got'"

"$unpacked" new "$work/art.dat" || fail "the unpacked tavik-cli new failed"
"$unpacked" render "$work/art.dat" "$work/art.png" || fail "the unpacked tavik-cli render (its Qt half) failed"
[ "$(head -c 8 "$work/art.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the unpacked tavik-cli render wrote no PNG image"
"$unpacked" export-c "$work/art.dat" "$work/packaged.c" --zx0 --const --header "$work/tables.h" ||
    fail "the unpacked tavik-cli export-c failed"
mkdir "$work/built"
"$cli" export-c "$work/art.dat" "$work/built/packaged.c" --zx0 --const --header "$work/built/tables.h" ||
    fail "the build's tavik-cli export-c failed"
for out in packaged.c tables.h; do
    cmp -s "$work/$out" "$work/built/$out" || fail "the unpacked tavik-cli export-c wrote another $out than the build's"
done

# The desktop entry (hints allowed: it is in two main categories on purpose).
validation="$(desktop-file-validate "$root/usr/share/applications/tavik.desktop" 2>&1)" ||
    fail "desktop-file-validate: $validation"
! grep -Eq '(error|warning):' <<<"$validation" || fail "desktop-file-validate: $validation"

for page in tavik tavik-cli; do
    gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "the man page $page.1.gz is not gzip"
    zgrep -q "\"tavik $version\"" "$root/usr/share/man/man1/$page.1.gz" || fail "the man page $page.1 is not of version $version"
done
# The licence in Debian's copyright format, the same terms as LICENSE.
copyright="$root/usr/share/doc/tavik/copyright"
head -n 1 "$copyright" | grep -Fxq 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "usr/share/doc/tavik/copyright is not in the Debian copyright format"
grep -Fxq 'License: MIT' "$copyright" || fail "usr/share/doc/tavik/copyright names no MIT licence"
grep -Fq 'Permission is hereby granted, free of charge' "$copyright" || fail "usr/share/doc/tavik/copyright holds no licence text"

bash -n "$root/usr/share/bash-completion/completions/tavik-cli" || fail "the bash completion does not parse"

# A game built with the installed kit and tavik-cli alone: the README's
# Makefile and main.c, on a graphics file with sprites and on a new document.
bash "$source/scripts/readme-example.sh" Makefile >"$work/game/Makefile" || fail "cannot read the README's Makefile"
bash "$source/scripts/readme-example.sh" main.c >"$work/game/main.c" || fail "cannot read the README's main.c"
grep -q '^game.rom:' "$work/game/Makefile" || fail "README.md has no example Makefile"
grep -q 'tavik_vdp_init' "$work/game/main.c" || fail "README.md has no example main.c"
for art in sprites new; do
    rm -f "$work/game/art.dat" "$work/game/tables."[ch] "$work/game/"*.rel "$work/game/"*.rom "$work/game/game.ihx"
    if [ "$art" = sprites ]; then
        cp "$source/tests/fixtures/dat/small-varied.dat" "$work/game/art.dat"
    else
        "$unpacked" new "$work/game/art.dat" || fail "the unpacked tavik-cli new failed"
    fi
    PATH="$root/usr/bin:$PATH" make -C "$work/game" KIT="$root/$kit" game.rom preview.rom >"$tmp/kit.log" 2>&1 ||
        fail "the README's game ($art) does not build with the installed kit: $(cat "$tmp/kit.log")"
    for rom in game.rom preview.rom; do
        magic="$(head -c 2 "$work/game/$rom" | od -An -tx1 | tr -d ' \n')" || fail "the README's game made no $rom"
        [ "$magic" = aa55 ] || [ "$magic" = 55aa ] || fail "the README's $rom is no ColecoVision image (first bytes $magic)"
    done
    [ "$(stat -c %s "$work/game/game.rom")" -eq 32768 ] || fail "the README's game.rom ($art) is not 32 KB"
done

echo "check-package: $deb is tavik $version with every file; the unpacked copy runs"
