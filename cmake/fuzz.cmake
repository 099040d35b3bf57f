# Fuzz targets: every fuzz/<name>.cpp is one libFuzzer program, torvane-fuzz-<name>, linked with the
# helpers in fuzz/support over a copy of the core library built with coverage, address and
# undefined-behaviour instrumentation. The normal targets keep their own flags, so one build
# directory can hold both. Needs clang++ (libFuzzer ships with it).
#
# Included from CMakeLists.txt when TORVANE_FUZZ is on; the targets are made once the whole
# directory is read, so the include may stand anywhere after project().
include_guard(GLOBAL)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "fuzz targets need clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

# Not the thread sanitizer: the fuzzer's coverage counters are shared by every thread on purpose,
# and it reports each of them as a race. The protocol dialogues run under it instead.
set(TORVANE_FUZZ_SANITIZERS "address,undefined" CACHE STRING "Sanitizers the fuzz targets run under")

function(torvane_add_fuzz_targets)
  if(NOT TORVANE_LAYER_TARGETS)
    message(FATAL_ERROR "fuzz targets: no layer libraries to instrument")
  endif()
  set(instrument -fsanitize=${TORVANE_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer -g -O2)

  # One instrumented library of every layer's sources; the layers are held by the normal build.
  set(core_sources "")
  set(core_includes "")
  set(core_definitions "")
  set(core_libraries "")
  foreach(layer ${TORVANE_LAYER_TARGETS})
    get_target_property(sources ${layer} SOURCES)
    get_target_property(includes ${layer} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(definitions ${layer} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(libraries ${layer} INTERFACE_LINK_LIBRARIES)
    foreach(kind sources includes definitions libraries)
      if(${kind})
        list(APPEND core_${kind} ${${kind}})
      endif()
    endforeach()
  endforeach()
  list(FILTER core_libraries EXCLUDE REGEX "^torvane_")
  foreach(kind includes definitions libraries)
    list(REMOVE_DUPLICATES core_${kind})
  endforeach()
  # Instrumented code needs a far deeper engine-thread stack than the release build's.
  if(core_definitions)
    list(FILTER core_definitions EXCLUDE REGEX "^TORVANE_ENGINE_STACK=")
  endif()
  list(APPEND core_definitions TORVANE_ENGINE_STACK=8388608)
  add_library(torvane_fuzz_core STATIC EXCLUDE_FROM_ALL ${core_sources})
  target_include_directories(torvane_fuzz_core PUBLIC ${core_includes})
  target_compile_definitions(torvane_fuzz_core PUBLIC ${core_definitions})
  if(core_libraries)
    target_link_libraries(torvane_fuzz_core PUBLIC ${core_libraries})
  endif()
  target_compile_options(torvane_fuzz_core PUBLIC ${instrument} -fsanitize=fuzzer-no-link)
  target_link_options(torvane_fuzz_core PUBLIC -fsanitize=${TORVANE_FUZZ_SANITIZERS})

  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/support/*.cpp)
  # A target that drives one of the tools in tools/<tool> takes in the tool's sources and calls
  # their toolMain (tools/tool_main.h) like the command line would.
  set(tool_of_book_build book)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  set(fuzz_targets "")
  foreach(source ${fuzz_sources})
    get_filename_component(name ${source} NAME_WE)
    set(tool_sources "")
    if(DEFINED tool_of_${name})
      set(tool_dir ${CMAKE_SOURCE_DIR}/tools/${tool_of_${name}})
      file(GLOB tool_sources CONFIGURE_DEPENDS ${tool_dir}/*.cpp)
    endif()
    add_executable(torvane-fuzz-${name} EXCLUDE_FROM_ALL ${source} ${support_sources} ${tool_sources})
    if(DEFINED tool_of_${name})
      target_include_directories(torvane-fuzz-${name} PRIVATE ${tool_dir} ${CMAKE_SOURCE_DIR}/tools)
    endif()
    target_include_directories(torvane-fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_compile_definitions(torvane-fuzz-${name} PRIVATE TORVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(torvane-fuzz-${name} PRIVATE torvane_fuzz_core)
    target_link_options(torvane-fuzz-${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND fuzz_targets torvane-fuzz-${name})
  endforeach()
  # One name to build them all: cmake --build <dir> --target torvane-fuzz
  add_custom_target(torvane-fuzz DEPENDS ${fuzz_targets})
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL torvane_add_fuzz_targets)
