# One ctest fuzz run: replay every kept regression input, then fuzz briefly from the starting corpus.
# Takes FUZZER, CORPUS, REGRESSIONS, WORK and SECONDS.
file(GLOB regressions LIST_DIRECTORIES false ${REGRESSIONS}/*)
list(FILTER regressions EXCLUDE REGEX "/README[^/]*$")
list(LENGTH regressions kept)
if(kept GREATER 0)
  message(STATUS "Replaying ${kept} regression inputs from ${REGRESSIONS}")
  execute_process(COMMAND ${FUZZER} -rss_limit_mb=2048 -timeout=30 ${regressions} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "A kept regression input fails again (exit ${rc})")
  endif()
endif()

# New inputs go to a scratch folder in the build tree, never into the checked-in corpus.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/artifacts)
set(dirs ${WORK}/new ${CORPUS})
if(kept GREATER 0)
  list(APPEND dirs ${REGRESSIONS})
endif()
# A single input may take seconds on a loaded machine: the settings target writes and syncs a file each run.
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=30
                        -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The fuzzer found a fault (exit ${rc}); the input is in ${WORK}/artifacts")
endif()
