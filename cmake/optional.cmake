# The Gaviota tablebase probing library (Debian: libgaviotatb-dev, tables in gaviotatb). Without it
# the engine builds a probing kit that reports no tables.
find_path(GAVIOTA_INCLUDE_DIR gtb-probe.h)
find_library(GAVIOTA_LIBRARY NAMES libgaviotatb.a gaviotatb)
find_package(ZLIB QUIET)
if(GAVIOTA_INCLUDE_DIR AND GAVIOTA_LIBRARY AND ZLIB_FOUND)
  message(STATUS "Tablebases: Gaviota library ${GAVIOTA_LIBRARY}")
  target_include_directories(torvane_core PUBLIC ${GAVIOTA_INCLUDE_DIR})
  # The library is C and needs zlib, the maths library and threads.
  target_link_libraries(torvane_core PUBLIC ${GAVIOTA_LIBRARY} ZLIB::ZLIB m Threads::Threads)
  target_compile_definitions(torvane_core PUBLIC TORVANE_HAVE_GAVIOTA=1)
  # Where the Debian package installs the 3-man tables, for the tests.
  if(IS_DIRECTORY /usr/share/gaviotatb)
    target_compile_definitions(torvane_core PUBLIC TORVANE_GAVIOTA_TABLES="/usr/share/gaviotatb")
  endif()
else()
  message(STATUS "Tablebases: Gaviota library not found (gtb-probe.h, libgaviotatb, zlib); "
                 "the engine is built without tablebases")
endif()
