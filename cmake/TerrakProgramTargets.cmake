# The targets of the build and the objects they compile, for the passes at the end of the
# top-level CMakeLists.txt and the house-rule checks that read built objects. It stands on
# its own (no other helper of the build), so a check's test can derive its list in a project
# of its own.

# terrak_object_list(FILE LIBRARY...): writes FILE at generation, the object files of each
# library one "<library>\t<object>" a line, for the house-rule checks that read built objects.
function(terrak_object_list file)
  set(listed "")
  foreach(library IN LISTS ARGN)
    string(APPEND listed "${library}\t$<JOIN:$<TARGET_OBJECTS:${library}>,\n${library}\t>\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${listed}")
endfunction()

# terrak_all_targets(RESULT): every target the build's folders declare.
function(terrak_all_targets result)
  set(all)
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND all ${targets})
    list(APPEND pending ${subdirectories})
  endwhile()
  set(${result} ${all} PARENT_SCOPE)
endfunction()

# _terrak_source_kind(SOURCE RESULT): "program" for a source of the programs and libraries,
# "test" for one in a folder of tests, test support, fuzz targets or benchmarks, "" for one
# outside the source tree (generated).
function(_terrak_source_kind source result)
  set(${result} "" PARENT_SCOPE)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" NORMALIZE built)
  if(NOT inside OR built)
    return()
  endif()
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  if(relative MATCHES "(^|/)(tests|testsupport|fuzz|bench)/")
    set(${result} test PARENT_SCOPE)
  else()
    set(${result} program PARENT_SCOPE)
  endif()
endfunction()

# terrak_program_targets(RESULT): every library and program, derived from what compiles: each
# target that compiles a source of the programs and none of a test, a fuzz target or a
# benchmark. Called once every target exists (cmake_language(DEFER) at the top folder), so a
# new library is read by the checks without joining any list.
function(terrak_program_targets result)
  terrak_all_targets(targets)
  set(programs "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(kinds "")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE absolute)
        _terrak_source_kind(${absolute} kind)
        list(APPEND kinds ${kind})
      endif()
    endforeach()
    if("program" IN_LIST kinds AND NOT "test" IN_LIST kinds)
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(${result} ${programs} PARENT_SCOPE)
endfunction()

# terrak_program_object_list(FILE READER): once every target exists, writes FILE with the
# objects of every library and program (terrak_object_list) and makes the target READER,
# the check that reads them, depend on each.
function(terrak_program_object_list file reader)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _terrak_program_object_list [[${file}]] [[${reader}]])")
endfunction()

function(_terrak_program_object_list file reader)
  terrak_program_targets(programs)
  add_dependencies(${reader} ${programs})
  terrak_object_list(${file} ${programs})
endfunction()
