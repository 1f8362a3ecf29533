# Build settings shared by every target of the suite, and the helpers folders use
# to declare libraries, programs and tests in one line each.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

option(TERRAK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(TERRAK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz configuration (build/fuzz, made by scripts/fuzz): clang instruments every object
# for libFuzzer's coverage and for AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz
# executables in fuzz/ add libFuzzer's driver. Only the fuzz targets and the libraries they
# link are built there.
option(TERRAK_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(TERRAK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TERRAK_FUZZ needs clang (CC=clang CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every header is reached from the repository root: #include "platform/text/CrtFormat.h".
include_directories(${PROJECT_SOURCE_DIR})

set(TERRAK_TESTDATA_DIR ${PROJECT_SOURCE_DIR}/testdata)
set(TERRAK_ARTIFACT_DIR ${PROJECT_BINARY_DIR}/artifacts)
file(MAKE_DIRECTORY ${TERRAK_ARTIFACT_DIR})

# terrak_test(NAME SOURCES... [LIBS ...] [WIDGETS])
# One GoogleTest executable registered with CTest, test by test. WIDGETS links Qt and
# runs with the offscreen platform.
function(terrak_test name)
  cmake_parse_arguments(T "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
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
  # One variable only: a list here would be split into further property names. The widget
  # main carries the leak suppressions of Qt's libraries itself.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

include(GoogleTest)
include(TerrakStrings OPTIONAL)
include(TerrakDialogs OPTIONAL)

# The suite folder under the build tree: programs, shared libraries and the data files the
# programs expect beside them, laid out as an installed suite ("ApplicationPath").
set(TERRAK_SUITE_DIR ${PROJECT_BINARY_DIR}/suite)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TERRAK_SUITE_DIR})

# terrak_program(NAME SOURCES...): a deliverable program, built into the suite folder.
function(terrak_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERRAK_SUITE_DIR})
  set_property(GLOBAL APPEND PROPERTY TERRAK_PROGRAMS ${name})
endfunction()

# terrak_suite_file(SOURCE DESTINATION): copies a data file into the suite folder
# (DESTINATION relative to it, e.g. "Global/ulm.ini") whenever the source changes.
function(terrak_suite_file source destination)
  get_filename_component(src ${source} ABSOLUTE)
  set(dst ${TERRAK_SUITE_DIR}/${destination})
  string(MAKE_C_IDENTIFIER "suitefile_${destination}" target)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} COMMENT "suite file ${destination}")
  add_custom_target(${target} ALL DEPENDS ${dst})
endfunction()
