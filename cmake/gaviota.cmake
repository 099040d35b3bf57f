# The Gaviota tablebase probing library (Debian: libgaviotatb-dev, tables in gaviotatb). Without it
# the engine builds a probing kit that reports no tables.
option(TORVANE_GAVIOTA "Use the Gaviota tablebase library when it is installed" ON)
# A package links the shared library, so that it depends on the distribution's library package.
option(TORVANE_GAVIOTA_SHARED "Link the shared Gaviota library even where the static one is installed" OFF)
set(GAVIOTA_LINK "")
if(TORVANE_GAVIOTA)
  find_path(GAVIOTA_INCLUDE_DIR gtb-probe.h)
  find_library(GAVIOTA_STATIC_LIBRARY NAMES libgaviotatb.a)
  find_library(GAVIOTA_SHARED_LIBRARY NAMES gaviotatb)
  find_package(ZLIB QUIET)
  if(GAVIOTA_INCLUDE_DIR AND GAVIOTA_STATIC_LIBRARY AND ZLIB_FOUND AND NOT TORVANE_GAVIOTA_SHARED)
    # The static library is C and needs zlib, the maths library and threads.
    set(GAVIOTA_LINK ${GAVIOTA_STATIC_LIBRARY} ZLIB::ZLIB m Threads::Threads)
  elseif(GAVIOTA_INCLUDE_DIR AND GAVIOTA_SHARED_LIBRARY)
    # The shared library brings its own zlib.
    set(GAVIOTA_LINK ${GAVIOTA_SHARED_LIBRARY} m Threads::Threads)
  endif()
endif()
if(GAVIOTA_LINK)
  list(GET GAVIOTA_LINK 0 GAVIOTA_USED)
  message(STATUS "Tablebases: Gaviota library ${GAVIOTA_USED}")
  target_include_directories(torvane_tablebase PUBLIC ${GAVIOTA_INCLUDE_DIR})
  target_link_libraries(torvane_tablebase PUBLIC ${GAVIOTA_LINK})
  target_compile_definitions(torvane_tablebase PUBLIC TORVANE_HAVE_GAVIOTA=1)
  # Where the Debian package installs the 3-man tables, for the tests.
  if(IS_DIRECTORY /usr/share/gaviotatb)
    target_compile_definitions(torvane_tablebase PUBLIC TORVANE_GAVIOTA_TABLES="/usr/share/gaviotatb")
  endif()
else()
  message(STATUS "Tablebases: no Gaviota library (gtb-probe.h and libgaviotatb not found, or "
                 "TORVANE_GAVIOTA off); the engine is built without tablebases")
endif()
