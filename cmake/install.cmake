# The installed layout, as Debian's own engines have it:
#   <prefix>/bin (or games)/          torvane and its tools
#   <prefix>/share/torvane/           torvane.cfg, the book Torvane.bo2 and the weights files
#                                     (Torvane-builtin.weights, Torvane-fitted.weights), where the
#                                     engine looks when none lies beside it
#   <prefix>/share/man/man6/          torvane.6.gz
#   <prefix>/share/games/plugins/xboard/torvane.eng
#                                     the plug-in file from which xboard lists the engine
# and "cpack -G DEB" makes the Debian package of that layout (scripts/package-check.sh builds it).
set(TORVANE_INSTALL_BINDIR "bin" CACHE STRING "Folder of the prefix for the engine and its tools (Debian: games)")
set(TORVANE_INSTALL_TABLEBASE "" CACHE STRING "TABLEBASE of the installed configuration")
option(TORVANE_INSTALL_DEBIAN_DOCS "Install the copyright and changelog files a Debian package carries" OFF)

install(TARGETS torvane ${TORVANE_TOOL_TARGETS} DESTINATION ${TORVANE_INSTALL_BINDIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)

# The installed configuration: the default one, with the tables the install points at.
file(READ ${CMAKE_SOURCE_DIR}/data/beside/torvane.cfg installed_cfg)
string(REGEX REPLACE "\nTABLEBASE=[^\n]*" "\nTABLEBASE=${TORVANE_INSTALL_TABLEBASE}" installed_cfg "${installed_cfg}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/install/torvane.cfg CONTENT "${installed_cfg}")
install(FILES ${CMAKE_BINARY_DIR}/install/torvane.cfg DESTINATION share/torvane)
# The book is made from Debian's gnuchess-book when that is installed (scripts/make-book.sh, which
# leaves a book that is up to date as it is); without it the engine is installed without a book.
install(CODE "execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-book.sh ${CMAKE_BINARY_DIR})")
install(FILES ${CMAKE_BINARY_DIR}/Torvane.bo2 DESTINATION share/torvane OPTIONAL)
# The weights files WeightsFile names without a folder, found there when none lies beside the engine.
install(FILES ${CMAKE_SOURCE_DIR}/data/beside/Torvane-builtin.weights ${CMAKE_SOURCE_DIR}/data/beside/Torvane-fitted.weights
        DESTINATION share/torvane)
# The match runner's default openings, found there when none lie beside it.
install(FILES ${CMAKE_SOURCE_DIR}/data/openings/torvane-openings.pgn DESTINATION share/torvane)

# Manual pages are installed compressed, without a name or time in the header, so that the same
# page gives the same bytes.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(man_page ${CMAKE_BINARY_DIR}/install/torvane.6.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/data/install/torvane.6 > ${man_page}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/install/torvane.6
    VERBATIM)
  add_custom_target(torvane_man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION share/man/man6)
  # The tools are described on the engine's page: each has its name as a link to it.
  foreach(tool ${TORVANE_TOOL_TARGETS})
    file(CREATE_LINK torvane.6.gz ${CMAKE_BINARY_DIR}/install/${tool}.6.gz SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/install/${tool}.6.gz DESTINATION share/man/man6)
  endforeach()
else()
  install(FILES ${CMAKE_SOURCE_DIR}/data/install/torvane.6 DESTINATION share/man/man6)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/install/torvane.eng DESTINATION share/games/plugins/xboard)

if(TORVANE_INSTALL_DEBIAN_DOCS AND GZIP_PROGRAM)
  install(FILES ${CMAKE_SOURCE_DIR}/data/install/copyright DESTINATION share/doc/torvane)
  set(changelog ${CMAKE_BINARY_DIR}/install/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/data/install/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/install/changelog
    VERBATIM)
  add_custom_target(torvane_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION share/doc/torvane)
endif()

# The Debian package: torvane_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Torvane authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for xboard and UCI interfaces")
# Lines of the long description stay within 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "Torvane is a chess engine: a console program that a chess interface starts\n"
    "and talks to over its standard input and output, in the xboard protocol\n"
    "(version 2) or in UCI. It plays from an opening book made from GNU Chess's,\n"
    "probes Gaviota endgame tablebases and searches on one or more threads.\n"
    "xboard lists it from its plug-in file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Torvane developers <torvane@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages, libgaviotatb1 among them, come from the binaries' own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gaviotatb")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xboard | polyglot")
include(CPack)
