# Runs one benchmark briefly and checks how it ends: with EXPECT_FAILURE, it must exit non-zero
# and say so; without, it must pass. BENCH: the program; FILTER: the benchmark; CONTENT: the
# content root to use instead of the game's.
set(args --benchmark_filter=${FILTER} --benchmark_min_time=0.2)
if(DEFINED CONTENT)
  list(APPEND args --content=${CONTENT})
endif()
execute_process(COMMAND ${BENCH} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(DEFINED EXPECT_FAILURE)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${FILTER} passed on a planted wrong result:\n${out}${err}")
  endif()
  if(NOT out MATCHES "${EXPECT_FAILURE}")
    message(FATAL_ERROR "${FILTER} failed, but not with \"${EXPECT_FAILURE}\":\n${out}${err}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FILTER} failed (${rc}):\n${out}${err}")
endif()
message(STATUS "${out}")
