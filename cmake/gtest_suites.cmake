# Included by CTest before a run (see junctiva_test in Junctiva.cmake): lists a GoogleTest
# program's tests and writes one CTest test per test suite into OUTPUT, so that a suite's
# cases share one process (a process of the sanitizer build costs most of a CPU-second
# before its first test runs). The cases of the suites named in SEPARATE (long ones,
# which a parallel run balances better one by one) get a test each.

# The project's policies (if(IN_LIST) among them) in CTest's scripting too.
cmake_minimum_required(VERSION 3.22)

# junctiva_write_suite_tests(EXECUTABLE <program> LAUNCHER <command...> WORKING_DIRECTORY <dir>
#                            OUTPUT <file> [COST <n>] [FIXTURES <names...>] [SEPARATE <suites...>])
function(junctiva_write_suite_tests)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIRECTORY;OUTPUT;COST" "LAUNCHER;FIXTURES;SEPARATE" ${ARGN})
  execute_process(
    COMMAND ${ARG_LAUNCHER} "${ARG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    TIMEOUT 120
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()

  # The value of a parameterised case follows its name as a comment ("  # GetParam() = ...")
  # and may hold any character; only the names are kept.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite} "")
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)$")
      list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(cost ${ARG_COST})
  if(NOT cost)
    set(cost 1)
  endif()
  set(fixtures "")
  if(ARG_FIXTURES)
    set(fixtures "FIXTURES_REQUIRED [==[${ARG_FIXTURES}]==]")
  endif()
  set(command "")
  foreach(word IN LISTS ARG_LAUNCHER ARG_EXECUTABLE)
    string(APPEND command " [==[${word}]==]")
  endforeach()

  # A suite counts as skipped only when every case of it was skipped and none failed:
  # GoogleTest's summary then ends with the list of the skipped.
  set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]+\n)+$")
  # One case alone: skipped when GoogleTest says so.
  set(one_skipped "\\[  SKIPPED \\]")

  set(script "")
  foreach(suite IN LISTS suites)
    list(LENGTH cases_${suite} count)
    if(suite IN_LIST ARG_SEPARATE)
      foreach(case IN LISTS cases_${suite})
        set(name "${suite}.${case}")
        string(APPEND script
          "add_test([==[${name}]==]${command} [==[--gtest_filter=${name}]==])\n"
          "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
          " SKIP_REGULAR_EXPRESSION [==[${one_skipped}]==] COST ${cost} ${fixtures})\n")
      endforeach()
    else()
      math(EXPR suite_cost "${cost} * ${count}")
      string(APPEND script
        "add_test([==[${suite}]==]${command} [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
        " SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==] COST ${suite_cost} ${fixtures})\n")
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
