# Profile-guided optimisation of the release build (GCC): a second, instrumented build of the bench
# program under <build>/pgo-training runs the bench once and then its speed positions for a second
# each, and the real build compiles with the counts they left in <build>/pgo-profile. The counts
# only steer the optimiser, so a stale or missing profile (an edited source, a failed run) costs
# speed and nothing else.
#
# Included twice from CMakeLists.txt: before the targets with TORVANE_PGO_STAGE "flags", after them
# with "steps".
include(CheckCXXCompilerFlag)

set(TORVANE_PGO_PROFILE_DIR ${CMAKE_BINARY_DIR}/pgo-profile)
set(TORVANE_PGO_TRAINING_DIR ${CMAKE_BINARY_DIR}/pgo-training)
set(TORVANE_PGO_TRAINING_DEPTH 7 CACHE STRING "Bench depth of the training run")

if(TORVANE_PGO_STAGE STREQUAL "flags")
  set(TORVANE_USE_PGO OFF)
  if(TORVANE_PGO_GENERATE)
    # This is the training build itself.
    add_compile_options(-fprofile-generate -fprofile-dir=${TORVANE_PGO_GENERATE}
                        -fprofile-prefix-path=${CMAKE_BINARY_DIR})
    add_link_options(-fprofile-generate)
  elseif(TORVANE_PGO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
         AND NOT TORVANE_SANITIZE AND NOT TORVANE_TSAN AND NOT TORVANE_FUZZ AND NOT TORVANE_CHECKING)
    check_cxx_compiler_flag("-fprofile-use -fprofile-partial-training -fprofile-prefix-path=${CMAKE_BINARY_DIR}"
                            TORVANE_HAS_PGO_FLAGS)
    if(TORVANE_HAS_PGO_FLAGS)
      set(TORVANE_USE_PGO ON)
      # Sources the bench never ran (the tests, the protocol code) have no counts: no warning for
      # them, and their code is optimised as without a profile.
      add_compile_options(-fprofile-use -fprofile-partial-training -fprofile-dir=${TORVANE_PGO_PROFILE_DIR}
                          -fprofile-prefix-path=${CMAKE_BINARY_DIR} -Wno-missing-profile -Wno-coverage-mismatch)
      message(STATUS "Profile-guided optimisation: trained by torvane-bench ${TORVANE_PGO_TRAINING_DEPTH}")
    else()
      message(STATUS "Profile-guided optimisation: not supported by the compiler")
    endif()
  endif()
  return()
endif()

if(NOT TORVANE_USE_PGO)
  return()
endif()

include(ExternalProject)
# Under make the training build shares the build's job slots; other generators get a count of their own.
if(CMAKE_GENERATOR MATCHES "Make")
  set(training_build $(MAKE) torvane-bench)
else()
  cmake_host_system_information(RESULT training_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  set(training_build ${CMAKE_COMMAND} --build ${TORVANE_PGO_TRAINING_DIR} --target torvane-bench -j ${training_jobs})
endif()
ExternalProject_Add(torvane_pgo_training
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TORVANE_PGO_TRAINING_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DTORVANE_TESTS=OFF
             -DTORVANE_PGO=OFF -DTORVANE_PGO_GENERATE=${TORVANE_PGO_PROFILE_DIR} -DTORVANE_ARCH=${TORVANE_ARCH}
             -DTORVANE_LTO=${TORVANE_LTO} -DTORVANE_PIE=${TORVANE_PIE} -DTORVANE_GAVIOTA=${TORVANE_GAVIOTA}
             -DTORVANE_GAVIOTA_SHARED=${TORVANE_GAVIOTA_SHARED}
             -DTORVANE_ENGINE_STACK=${TORVANE_ENGINE_STACK}
             -DTORVANE_LAYER_VIEWS=${TORVANE_LAYER_VIEWS}
  BUILD_COMMAND ${training_build}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${TORVANE_PGO_TRAINING_DIR}/torvane-bench)

# A new training binary means new counts: the old ones would add up with them.
add_custom_command(OUTPUT ${TORVANE_PGO_PROFILE_DIR}/trained.stamp
  COMMAND ${CMAKE_COMMAND} -DBENCH=${TORVANE_PGO_TRAINING_DIR}/torvane-bench -DDEPTH=${TORVANE_PGO_TRAINING_DEPTH}
          -DPROFILE_DIR=${TORVANE_PGO_PROFILE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/pgo_training_run.cmake
  DEPENDS ${TORVANE_PGO_TRAINING_DIR}/torvane-bench ${CMAKE_SOURCE_DIR}/cmake/pgo_training_run.cmake
  COMMENT "Training run for profile-guided optimisation"
  VERBATIM)
add_custom_target(torvane_pgo_profile DEPENDS ${TORVANE_PGO_PROFILE_DIR}/trained.stamp)
add_dependencies(torvane_pgo_profile torvane_pgo_training)

# Everything that reads the counts compiles after the training run.
foreach(layer ${TORVANE_LAYER_TARGETS})
  add_dependencies(${layer} torvane_pgo_profile)
endforeach()
add_dependencies(torvane torvane_pgo_profile)
foreach(dir ${TOOL_DIRS})
  get_filename_component(tool ${dir} NAME)
  if(TARGET torvane-${tool})
    add_dependencies(torvane-${tool} torvane_pgo_profile)
  endif()
endforeach()
