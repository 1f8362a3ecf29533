# terrak_dialog_table(TARGET <target> FUNCTION <name> FILE <dialogs.rc> [OUTPUT_RES <var>])
# Compiles the resource script with windres into a .res file at build time and turns its
# dialog templates into <name>.h and <name>.cpp in the target's binary folder: the function
# <name>(HINSTANCE) adds them to a resource module. OUTPUT_RES names a variable that
# receives the path of the .res file (tests compare against it).
#
# windres: the MinGW binutils' x86_64-w64-mingw32-windres (scripts/bootstrap installs it);
# LLVM's llvm-windres stands in where it is missing, but it knows neither a dialog's MENU
# statement nor control creation data, so scripts that use them need the former
# (TERRAK_WINDRES_IS_GNU).

find_program(TERRAK_MINGW_WINDRES NAMES x86_64-w64-mingw32-windres)
find_program(TERRAK_LLVM_WINDRES NAMES llvm-windres llvm-windres-14)
if(TERRAK_MINGW_WINDRES)
  set(TERRAK_WINDRES ${TERRAK_MINGW_WINDRES})
  set(TERRAK_WINDRES_IS_GNU ON)
else()
  set(TERRAK_WINDRES ${TERRAK_LLVM_WINDRES})
  set(TERRAK_WINDRES_IS_GNU OFF)
endif()
set(TERRAK_DIALOG_TABLE_GENERATOR ${PROJECT_SOURCE_DIR}/platform/ui/winapi/generate_dialog_table.py)

function(terrak_dialog_table)
  cmake_parse_arguments(D "" "TARGET;FUNCTION;FILE;OUTPUT_RES" "" ${ARGN})
  if(NOT D_TARGET OR NOT D_FUNCTION OR NOT D_FILE)
    message(FATAL_ERROR "terrak_dialog_table needs TARGET, FUNCTION and FILE")
  endif()
  if(NOT TERRAK_WINDRES)
    message(FATAL_ERROR "terrak_dialog_table: no windres found (scripts/bootstrap installs binutils-mingw-w64-x86-64)")
  endif()
  get_filename_component(input ${D_FILE} ABSOLUTE)
  get_target_property(binary_dir ${D_TARGET} BINARY_DIR)
  set(res ${binary_dir}/${D_FUNCTION}.res)
  set(header ${binary_dir}/${D_FUNCTION}.h)
  set(source ${binary_dir}/${D_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${TERRAK_WINDRES} --input-format=rc --output-format=res -i ${input} -o ${res}
    DEPENDS ${input}
    COMMENT "dialog templates of ${D_FILE}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND Python3::Interpreter ${TERRAK_DIALOG_TABLE_GENERATOR}
            --function ${D_FUNCTION} --input ${res} --header ${header} --source ${source}
    DEPENDS ${res} ${TERRAK_DIALOG_TABLE_GENERATOR}
    COMMENT "dialog table ${D_FUNCTION}"
    VERBATIM)
  target_sources(${D_TARGET} PRIVATE ${header} ${source})
  target_include_directories(${D_TARGET} PRIVATE ${binary_dir})
  if(D_OUTPUT_RES)
    set(${D_OUTPUT_RES} ${res} PARENT_SCOPE)
  endif()
endfunction()
