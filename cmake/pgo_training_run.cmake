# The training run of profile-guided optimisation: clears the counts, runs the instrumented bench,
# and marks the profile as made. A failed run leaves no counts, and the build goes on without them.
#   cmake -DBENCH=... -DDEPTH=... -DPROFILE_DIR=... -P pgo_training_run.cmake
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
execute_process(COMMAND ${BENCH} ${DEPTH} OUTPUT_FILE ${PROFILE_DIR}/training.txt ERROR_FILE ${PROFILE_DIR}/training.txt
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "PGO training run failed (${result}); building without a profile")
  file(GLOB counts ${PROFILE_DIR}/*.gcda)
  if(counts)
    file(REMOVE ${counts})
  endif()
endif()
file(TOUCH ${PROFILE_DIR}/trained.stamp)
