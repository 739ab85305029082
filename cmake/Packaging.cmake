# The Debian package (cpack -G DEB, or the package target): everything
# cmake/Install.cmake installs, under /usr, the binaries stripped and the
# dependencies computed from them by dpkg-shlibdeps. Written to package/ of
# the build folder as tavik_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TAVIK developers")
set(CPACK_PACKAGE_CONTACT "TAVIK developers <tavik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphics editor for ColecoVision games")
# The summary is the first line; this the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TAVIK edits the character patterns, colours, screen and sprites of the
TMS9918A video chip as a game shows them, and exports them as C or
assembler tables (plain, RLE or ZX0 packed) or as a cartridge to try.
.
The package also holds tavik-cli, which converts and exports graphics
files in game builds, and a game-side kit of Z80 routines for sdcc in
/usr/share/tavik/kit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The kit is built into games with sdcc; the editor itself does not need it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS sdcc)

include(CPack)
