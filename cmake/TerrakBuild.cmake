# Build settings shared by every target of the suite, and the helpers folders use
# to declare libraries, programs and tests in one line each.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# The compiler cache: cmake/compile-cached.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(TERRAK_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/compile-cached ${PROJECT_SOURCE_DIR})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TERRAK_COMPILER_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${TERRAK_COMPILER_LAUNCHER})
endif()

# mold links the suite's many executables in a fraction of the time of the default linker.
find_program(TERRAK_MOLD mold)
if(TERRAK_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

option(TERRAK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Debug information is kept whole but compressed, in objects and in what links them: the
# sanitizer build's hundreds of test, fuzz and benchmark executables otherwise fill a small
# disk.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-gz=zlib)
  add_link_options(-gz=zlib)
endif()
if(TERRAK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# With clang, the sanitizer build also instruments every object for libFuzzer's coverage, so
# that the fuzz targets of fuzz/ link the same libraries as the tests: one build serves the
# tests and the fuzzers (scripts/test, scripts/fuzz). Outside a fuzzer its hooks do nothing,
# but they slow compute-heavy tests (the day-long compact RINEX round trip runs on its own).
set(TERRAK_FUZZ OFF)
if(TERRAK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(TERRAK_FUZZ ON)
endif()

# Every header is reached from the repository root: #include "platform/text/CrtFormat.h".
include_directories(${PROJECT_SOURCE_DIR})

set(TERRAK_TESTDATA_DIR ${PROJECT_SOURCE_DIR}/testdata)
set(TERRAK_ARTIFACT_DIR ${PROJECT_BINARY_DIR}/artifacts)
file(MAKE_DIRECTORY ${TERRAK_ARTIFACT_DIR})

# terrak_test(NAME SOURCES... [LIBS ...] [WIDGETS] [SHARDS N] [SEPARATE CASE...])
# One GoogleTest executable, run by CTest as one process, or as N processes that each run
# every Nth case (GoogleTest's sharding) where its cases take long together. SEPARATE names
# cases (GoogleTest filters such as Suite.Case or Suite.*) that take so long that each runs
# as a test of its own, started first. A failing run shows only its failing cases
# (GTEST_BRIEF), each by name. WIDGETS links Qt and runs with the offscreen platform. One
# case alone: the executable with --gtest_filter=Suite.Case.
function(terrak_test name)
  cmake_parse_arguments(T "WIDGETS" "SHARDS" "SOURCES;LIBS;SEPARATE" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} terrak_testsupport GTest::gmock)
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE terrak_widget_test_main)
  else()
    target_link_libraries(${name} PRIVATE terrak_test_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TERRAK_TESTDATA_DIR="${TERRAK_TESTDATA_DIR}"
    TERRAK_ARTIFACT_DIR="${TERRAK_ARTIFACT_DIR}"
    TERRAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TERRAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  terrak_add_gtest(${name} ${name} SHARDS ${T_SHARDS} SEPARATE ${T_SEPARATE})
endfunction()

# terrak_add_gtest(TEST_NAME TARGET [SHARDS N] [SEPARATE CASE...] [COMMAND_PREFIX ...]
#                  [ENVIRONMENT ...]): registers the GoogleTest executable TARGET with CTest
# as TEST_NAME, or TEST_NAME/1 ... TEST_NAME/N, plus TEST_NAME/CASE for each separate case
# (see terrak_test). COMMAND_PREFIX runs the executable through another program (an X server
# of its own, say).
function(terrak_add_gtest test_name target)
  cmake_parse_arguments(G "" "SHARDS" "SEPARATE;COMMAND_PREFIX;ENVIRONMENT" ${ARGN})
  if(NOT G_SHARDS)
    set(G_SHARDS 1)
  endif()
  set(command ${G_COMMAND_PREFIX} $<TARGET_FILE:${target}>)
  set(environment QT_QPA_PLATFORM=offscreen GTEST_BRIEF=1 ${G_ENVIRONMENT})
  set(rest)
  if(G_SEPARATE)
    foreach(case IN LISTS G_SEPARATE)
      add_test(NAME ${test_name}/${case} COMMAND ${command} --gtest_filter=${case})
      # The longest first: CTest starts tests by descending cost.
      set_tests_properties(${test_name}/${case} PROPERTIES
        ENVIRONMENT "${environment}" LABELS ${target} COST 1000 TIMEOUT 900)
    endforeach()
    list(JOIN G_SEPARATE ":" separate)
    set(rest --gtest_filter=-${separate})
  endif()
  if(G_SHARDS EQUAL 1)
    add_test(NAME ${test_name} COMMAND ${command} ${rest})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${environment}" LABELS ${target})
    return()
  endif()
  math(EXPR last "${G_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(shard ${test_name}/${number})
    add_test(NAME ${shard} COMMAND ${command} ${rest})
    set_tests_properties(${shard} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${G_SHARDS};GTEST_SHARD_INDEX=${index}"
      LABELS ${target} COST 100)
  endforeach()
endfunction()

# terrak_hand_table(AREA SOURCES... [LIBS ...]): an area's rows of the HandTable (one file of
# rows, HAND_TABLE_ROWS in tools/testsupport/HandTable.h) as the test HandTable/AREA, run
# under xvfb-run with the xcb platform so that its rows meet openbox (`ctest -R HandTable`
# runs every area's rows).
function(terrak_hand_table area)
  cmake_parse_arguments(H "" "" "SOURCES;LIBS" ${ARGN})
  set(target hand_table_${area})
  add_executable(${target} ${H_SOURCES} ${PROJECT_SOURCE_DIR}/tools/testsupport/HandTableCase.cpp)
  target_link_libraries(${target} PRIVATE ${H_LIBS} terrak_hand_table terrak_testsupport GTest::gmock
                                          terrak_widget_test_main)
  target_compile_definitions(${target} PRIVATE
    TERRAK_TESTDATA_DIR="${TERRAK_TESTDATA_DIR}"
    TERRAK_ARTIFACT_DIR="${TERRAK_ARTIFACT_DIR}"
    TERRAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TERRAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  terrak_add_gtest(HandTable/${area} ${target}
    COMMAND_PREFIX xvfb-run -a -s "-screen 0 1280x1024x24" ENVIRONMENT QT_QPA_PLATFORM=xcb)
  set_tests_properties(HandTable/${area} PROPERTIES TIMEOUT 600)
endfunction()

include(TerrakProgramTargets)
include(TerrakStrings OPTIONAL)
include(TerrakDialogs OPTIONAL)

# The suite folder under the build tree: programs, shared libraries and the data files the
# programs expect beside them, laid out as an installed suite ("ApplicationPath").
set(TERRAK_SUITE_DIR ${PROJECT_BINARY_DIR}/suite)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TERRAK_SUITE_DIR})

# terrak_program(NAME SOURCES...): a deliverable program, built into the suite folder.
# `scripts/run NAME` builds the target run_NAME: the program and what it needs to start.
function(terrak_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERRAK_SUITE_DIR})
  terrak_runnable(${name} ${name})
endfunction()

# terrak_runnable(NAME TARGETS...): what `scripts/run NAME` builds before it starts NAME from
# the suite folder: TARGETS (what NAME links comes with them; what it loads or starts must be
# among them) and the registry tool scripts/run sets the suite's folders with. Called again
# for the same NAME, it adds TARGETS.
function(terrak_runnable name)
  if(NOT TARGET run_${name})
    add_custom_target(run_${name})
    add_dependencies(run_${name} terrak-reg)
  endif()
  add_dependencies(run_${name} ${ARGN})
endfunction()

# terrak_suite_file(SOURCE DESTINATION FOR TARGET): copies a data file into the suite folder
# (DESTINATION relative to it, e.g. "Global/ulm.ini") whenever the source changes. TARGET is
# the library or program that reads it: whatever is built with TARGET gets the file too.
function(terrak_suite_file source destination)
  cmake_parse_arguments(F "" "FOR" "" ${ARGN})
  if(NOT F_FOR)
    message(FATAL_ERROR "terrak_suite_file(${source} ${destination}): FOR names no target that reads it")
  endif()
  get_filename_component(src ${source} ABSOLUTE)
  set(dst ${TERRAK_SUITE_DIR}/${destination})
  string(MAKE_C_IDENTIFIER "suitefile_${destination}" target)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} COMMENT "suite file ${destination}")
  add_custom_target(${target} ALL DEPENDS ${dst})
  add_dependencies(${F_FOR} ${target})
endfunction()
