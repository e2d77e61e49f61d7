# gtest_suites.cmake -- run after a GoogleTest binary is linked: writes the ctest file that makes
# each of its suites one test, run as one process with --gtest_filter=SUITE.*.
#
# A process of the sanitised binary costs a tenth of a CPU-second or more to start and to check
# for leaks at its end, and many suites start the whole game once per process before a case; a
# suite's cases in one process share that. Every case still runs and can fail its suite, and the
# suite's output names the case. One case alone: BINARY --gtest_filter=SUITE.CASE.
#
#   cmake -D BINARY=... -D OUTPUT=... -D LABEL=... -D TIMEOUT=... -D COST=... -P gtest_suites.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${BINARY}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# A suite is a line that does not start with a space: "Suite." or "Typed/Fake.  # TypeParam = ...".
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${BINARY}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT} COST ${COST}"
      " ENVIRONMENT [==[SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${BINARY} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${script}")
