# What `cmake --install` puts under the prefix (GNUInstallDirs, included at
# the top): the two programs in bin/, their private parts where the programs
# look for them (TAVIK_INSTALL_MODULEDIR, TAVIK_INSTALL_HELPERDIR), the
# game-side kit, the licence, the desktop entry, the icons, the man pages and
# the bash completion.

install(TARGETS tavik tavik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tavik-cli-qt RUNTIME DESTINATION ${TAVIK_INSTALL_HELPERDIR})
install(TARGETS tavik_print LIBRARY DESTINATION ${TAVIK_INSTALL_MODULEDIR})

# The kit as in the source tree (README.md, include/, src/, the start-up
# sources), with the built libraries and start-up files in lib/. They are
# Z80 files, not ELF: installed as plain files, so strip and the library
# dependency scan leave them alone.
set(TAVIK_INSTALL_KITDIR ${CMAKE_INSTALL_DATADIR}/tavik/kit)
get_property(kit_build GLOBAL PROPERTY TAVIK_KIT_BUILD_DIR)
install(FILES kit/README.md kit/crt0_coleco.s kit/crt0_msx.s DESTINATION ${TAVIK_INSTALL_KITDIR})
install(DIRECTORY kit/include kit/src DESTINATION ${TAVIK_INSTALL_KITDIR})
install(FILES ${kit_build}/tavik_coleco.lib ${kit_build}/tavik_msx.lib
              ${kit_build}/crt0_coleco.rel ${kit_build}/crt0_msx.rel
        DESTINATION ${TAVIK_INSTALL_KITDIR}/lib)

# The licence, where Debian keeps a package's (machine-readable format).
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES packaging/tavik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY gui/icon/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# One file completes both programs; bash-completion loads it by the name of
# the program being completed, so it goes in under both names.
foreach(program tavik-cli tavik)
  install(FILES cli/completion/tavik-cli.bash RENAME ${program}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()

# The man pages, compressed as Debian keeps them (-n: no name or time
# stamp, so the same page gives the same bytes).
find_program(TAVIK_GZIP gzip REQUIRED)
set(man_pages)
foreach(page tavik.1 tavik-cli.1)
  set(page_gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${page_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${TAVIK_GZIP} ${PROJECT_SOURCE_DIR}/docs/man/${page} ${page_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    COMMENT "Compressing the man page ${page}" VERBATIM)
  list(APPEND man_pages ${page_gz})
endforeach()
add_custom_target(tavik_man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
