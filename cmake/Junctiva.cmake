# Helpers shared by every folder's CMakeLists.txt.

# junctiva_unity(<target>)
# The target's files compile eight at a time, parsing the headers they share once a batch;
# no two of its files may then give one file-local name to different things.
function(junctiva_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# junctiva_library(<name> DEPENDS <libs...>)
# One static library per source folder, made of every .cpp in it. The folder's
# parent of src/ is on the include path, so headers are included as "COMMON/tglist.h".
# Its files are compiled eight at a time, which parses the headers they share once a
# batch; so no two files of a library may give one file-local name to different things
# (a batch would see both).
function(junctiva_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  junctiva_unity(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# junctiva_test(<name> DEPENDS <libs...> [FIXTURES <fixtures...>] [COST <n>] [SEPARATE <suites...>])
# One GoogleTest program per test folder, made of every .cpp in it; each test suite
# becomes a CTest test (its cases run in one process), run after the CTest fixtures
# named. The suites named in SEPARATE, long ones, get a CTest test per case instead, so
# that a parallel run can spread them. Tests run headless: no display, no sound card. A
# program of long tests gives them a COST per case, so that a parallel run starts them
# first instead of leaving them to its end.
function(junctiva_test name)
  cmake_parse_arguments(ARG "" "COST" "DEPENDS;FIXTURES;SEPARATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  # Compiled eight files at a time: most of a test file's compile time is GoogleTest's
  # headers and templates, which a batch then parses once instead of eight times. A
  # file's fixture in an unnamed namespace is then no longer in the compiled file
  # itself, which GCC would warn of although each batch is compiled once.
  junctiva_unity(${name})
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The tests' build (Debug) optimises the product's libraries, which the tests run
  # hard, but not the tests' own code, which runs little: unoptimised, a batch of test
  # files compiles in under half the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # The tests' own fixture files are found from here, not from __FILE__, which a
  # compiler cache that rewrites paths leaves relative to the build folder.
  target_compile_definitions(${name} PRIVATE JUNCTIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  junctiva_test_launcher(${name})

  # The tests are listed when CTest starts, once the program is built or rebuilt
  # (cmake/gtest_suites.cmake), like gtest_discover_tests' PRE_TEST mode.
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${name}>]==])\n"
    "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake]==])\n"
    "    junctiva_write_suite_tests(\n"
    "      EXECUTABLE [==[$<TARGET_FILE:${name}>]==]\n"
    "      LAUNCHER [==[${JUNCTIVA_TEST_LAUNCHER}]==]\n"
    "      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      OUTPUT [==[${tests_file}]==]\n"
    "      COST [==[${ARG_COST}]==]\n"
    "      FIXTURES [==[${ARG_FIXTURES}]==]\n"
    "      SEPARATE [==[${ARG_SEPARATE}]==])\n"
    "  endif()\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# LP_NUM_THREADS=0: llvmpipe rasterises on the calling thread. Its worker threads, alive
# at exit, can leave LeakSanitizer's exit-time scan reading a bad thread-local block and
# crashing after every test has passed. JUNCTIVA_LEAK_SCAN_OPTIONS (CMakeLists.txt): what
# keeps the scan itself from crashing, as in the programs. MESA_SHADER_CACHE_DIR: the
# rasteriser's compiled shaders are kept in the build folder for every later test
# process (compiling them again cost a quarter of a level-playing test's CPU time),
# never in the user's cache.
set(JUNCTIVA_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LC_ALL=C;LP_NUM_THREADS=0;MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/test-shader-cache;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:${JUNCTIVA_LEAK_SCAN_OPTIONS};UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# Every test process starts through this launcher: the environment above, and a home of
# its own (cmake/own_home.sh: HOME, XDG_CONFIG_HOME and the other XDG folders, new and
# empty in the build folder, removed afterwards), so that no test reads or writes the
# settings of the person running it, and no two tests share theirs.
set(JUNCTIVA_TEST_LAUNCHER
  ${CMAKE_COMMAND} -E env ${JUNCTIVA_TEST_ENVIRONMENT}
  sh ${PROJECT_SOURCE_DIR}/cmake/own_home.sh ${CMAKE_BINARY_DIR}/test-homes)

# junctiva_test_launcher(<target>)
# The program's tests (add_test with the target as the command, gtest's discovery) run
# through the launcher.
function(junctiva_test_launcher target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${JUNCTIVA_TEST_LAUNCHER})
endfunction()
