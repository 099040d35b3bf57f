# The training run of profile-guided optimisation: clears the counts, runs the instrumented bench,
# and marks the profile as made. A failed run leaves no counts, and the build goes on without them.
#   cmake -DBENCH=... -DDEPTH=... -DPROFILE_DIR=... -P pgo_training_run.cmake
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
# The bench's positions to a depth, then the speed positions (middle games, where most of a game's
# searching is done) for a second each.
execute_process(COMMAND ${BENCH} ${DEPTH}
                OUTPUT_FILE ${PROFILE_DIR}/training.txt ERROR_FILE ${PROFILE_DIR}/training.txt
                RESULT_VARIABLE result)
if(result EQUAL 0)
  execute_process(COMMAND ${BENCH} --speed 1 OUTPUT_FILE ${PROFILE_DIR}/training-speed.txt
                  ERROR_FILE ${PROFILE_DIR}/training-speed.txt RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  message(WARNING "PGO training run failed (${result}); building without a profile")
  file(GLOB counts ${PROFILE_DIR}/*.gcda)
  if(counts)
    file(REMOVE ${counts})
  endif()
endif()
file(TOUCH ${PROFILE_DIR}/trained.stamp)
