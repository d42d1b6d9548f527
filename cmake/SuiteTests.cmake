# Read by CTest (a test include file written by velmora_test): registers one test per GoogleTest
# suite of a test program, named <area>/<suite> (two areas may have suites of one name) and
# running the suite's tests in one process.
#
# A sanitized test program takes seconds of processor time to start (the sanitizer runtime, Qt and
# the fonts), far more than most tests take to run, so a process per test made starting programs
# most of the test run. A suite shares one fixture and is written as one piece; its tests must not
# depend on one another's leftovers, and a process per suite still keeps suites from seeing each
# other's. The list is read from the program each time CTest runs, so it is never stale.
#
# Inputs: EXE (the test program), AREA (its area), TEST_ENV (its environment, a list of NAME=value), WORKDIR,
# COSTS (tests/TestCosts.txt: the long tests' seconds, which CTest runs first).
# The listing runs in the tests' environment too: the program starts the same way for both.
foreach(setting IN LISTS TEST_ENV)
  if(setting MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
                WORKING_DIRECTORY "${WORKDIR}")
if(NOT status EQUAL 0)
  # The program cannot even list its tests: one test that runs it shows why.
  add_test("${AREA}" "${EXE}")
  return()
endif()
file(STRINGS "${COSTS}" costs REGEX "^${AREA}/")
foreach(line IN LISTS costs)
  if(line MATCHES "^([^ ]+) ([0-9]+)$")
    set("cost_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
  endif()
endforeach()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line is "Suite." or "Prefix/Suite/0.  # TypeParam = ..."; test lines are indented.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${AREA}/${suite}" "${EXE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${AREA}/${suite}" PROPERTIES ENVIRONMENT "${TEST_ENV}" WORKING_DIRECTORY "${WORKDIR}")
    if(DEFINED "cost_${AREA}/${suite}")
      set_tests_properties("${AREA}/${suite}" PROPERTIES COST "${cost_${AREA}/${suite}}")
    endif()
  endif()
endforeach()
