# terrak_string_table(TARGET <target> MODULE <name> FILE <strings.txt>)
# Generates <name>Strings.h and <name>Strings.cpp from strings.txt into the target's binary
# folder at build time, adds them to the target and puts that folder on its include path.
# <name>Strings() returns the module's table and registers it on the first call. A malformed
# line or a duplicate id fails the build with the file name and line number.

# The system's interpreter: the generator needs nothing beyond the standard library, and a
# version manager's wrapper costs a second per call.
if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(TERRAK_STRING_TABLE_GENERATOR ${PROJECT_SOURCE_DIR}/platform/strings/generate_string_table.py)

function(terrak_string_table)
  cmake_parse_arguments(S "" "TARGET;MODULE;FILE" "" ${ARGN})
  if(NOT S_TARGET OR NOT S_MODULE OR NOT S_FILE)
    message(FATAL_ERROR "terrak_string_table needs TARGET, MODULE and FILE")
  endif()
  if(NOT TARGET ${S_TARGET})
    message(FATAL_ERROR "terrak_string_table: ${S_TARGET} is not a target (declare it first)")
  endif()
  if(NOT S_MODULE MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "terrak_string_table: the module name '${S_MODULE}' is not a C++ identifier")
  endif()

  get_filename_component(input ${S_FILE} ABSOLUTE)
  get_target_property(binary_dir ${S_TARGET} BINARY_DIR)
  set(header ${binary_dir}/${S_MODULE}Strings.h)
  set(source ${binary_dir}/${S_MODULE}Strings.cpp)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND Python3::Interpreter ${TERRAK_STRING_TABLE_GENERATOR}
            --module ${S_MODULE} --input ${input} --header ${header} --source ${source}
    DEPENDS ${input} ${TERRAK_STRING_TABLE_GENERATOR}
    COMMENT "string table ${S_MODULE} from ${S_FILE}"
    VERBATIM)
  target_sources(${S_TARGET} PRIVATE ${header} ${source})

  get_target_property(type ${S_TARGET} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${S_TARGET} ${scope} ${binary_dir})
  target_link_libraries(${S_TARGET} ${scope} platform_strings)
endfunction()
