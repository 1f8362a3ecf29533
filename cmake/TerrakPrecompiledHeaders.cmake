# terrak_use_precompiled_headers(): gives every C++ target of the build one of a few shared
# precompiled headers, chosen by what the target links. Called once at the end of the
# top-level CMakeLists.txt, when every target exists.
#
# The headers are the heavy ones most sources include: the standard library, GoogleTest for
# tests, Qt Widgets for targets that link Qt. Each kind is compiled once, in a host target of
# its own, and reused by every target of that kind (REUSE_FROM). clang refuses a reused
# header whose options differ (position-independent executable or library code, macro
# values), so executables and libraries get hosts of their own, and a host defines no macro
# whose value differs between the targets that share it.
#
# TERRAK_PRECOMPILED_HEADERS=OFF builds without them, for checking that every source names
# the headers it uses. A target opts out with the property TERRAK_NO_PRECOMPILED_HEADERS.

option(TERRAK_PRECOMPILED_HEADERS "Share precompiled headers between the suite's targets" ON)
define_property(TARGET PROPERTY TERRAK_NO_PRECOMPILED_HEADERS
  BRIEF_DOCS "The target compiles without the suite's shared precompiled headers")

set(TERRAK_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <utility> <vector>)
set(TERRAK_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>)
set(TERRAK_PCH_QT
  <QApplication> <QComboBox> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget>
  <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QString> <QTimer> <QTreeView>
  <QVBoxLayout> <QWidget>)
set(TERRAK_PCH_QT_TEST <QSignalSpy> <QTest>)

# _terrak_gets_usage_of(target library result): whether target compiles with the usage
# requirements (include folders, macros) of library: it links library itself, or links a
# library that passes library on to its users.
function(_terrak_gets_usage_of target library result)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current STREQUAL library)
      set(${result} ON PARENT_SCOPE)
      return()
    endif()
    get_target_property(passed_on ${current} INTERFACE_LINK_LIBRARIES)
    if(passed_on)
      list(APPEND pending ${passed_on})
    endif()
  endwhile()
  set(${result} OFF PARENT_SCOPE)
endfunction()

# _terrak_pch_host(kind executable result): the host target of one kind ("std", "test",
# "qt", "qt_test") for executables or libraries, made on first use.
function(_terrak_pch_host kind executable result)
  if(executable)
    set(host terrak_pch_${kind}_executable)
  else()
    set(host terrak_pch_${kind}_library)
  endif()
  set(${result} ${host} PARENT_SCOPE)
  if(TARGET ${host})
    return()
  endif()
  # An executable host is a real, empty program: it then compiles exactly as the executables
  # that reuse its header do.
  set(source ${PROJECT_BINARY_DIR}/precompiled-headers/${host}.cpp)
  if(executable)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${host} EXCLUDE_FROM_ALL ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header of ${host}.\n")
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
  endif()
  # Compiled without the compiler cache, with a checksum beside it that the cache hashes
  # instead (cmake/precompile-header).
  set_target_properties(${host} PROPERTIES CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/precompile-header)
  set(headers ${TERRAK_PCH_STD})
  if(kind MATCHES "test")
    list(APPEND headers ${TERRAK_PCH_TEST})
    target_link_libraries(${host} PRIVATE GTest::gmock)
  endif()
  if(kind MATCHES "qt")
    list(APPEND headers ${TERRAK_PCH_QT})
    target_link_libraries(${host} PRIVATE Qt6::Widgets)
  endif()
  if(kind STREQUAL "qt_test")
    # Qt Test's headers without its target: its macro QT_TESTCASE_BUILDDIR names each test's
    # own folder, and a header shared between tests must not fix one.
    list(APPEND headers ${TERRAK_PCH_QT_TEST})
    target_include_directories(${host} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${host} PRIVATE QT_TESTLIB_LIB)
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

function(_terrak_use_precompiled_header target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  # A target with compile options or a symbol visibility of its own compiles alone: clang
  # refuses a header precompiled under other options.
  get_target_property(opted_out ${target} TERRAK_NO_PRECOMPILED_HEADERS)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(folder ${target} SOURCE_DIR)
  get_property(folder_options DIRECTORY ${folder} PROPERTY COMPILE_OPTIONS)
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(opted_out OR imported OR visibility OR NOT "${options}" STREQUAL "${folder_options}"
     OR target MATCHES "^terrak_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  if(NOT sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
    return()
  endif()
  _terrak_gets_usage_of(${target} Qt6::Core qt)
  _terrak_gets_usage_of(${target} GTest::gtest test)
  set(kind std)
  if(qt AND test)
    set(kind qt_test)
  elseif(qt)
    set(kind qt)
  elseif(test)
    set(kind test)
  endif()
  set(executable OFF)
  if(type STREQUAL "EXECUTABLE")
    set(executable ON)
  endif()
  _terrak_pch_host(${kind} ${executable} host)
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

function(terrak_use_precompiled_headers)
  if(NOT TERRAK_PRECOMPILED_HEADERS)
    return()
  endif()
  terrak_all_targets(targets)
  foreach(target IN LISTS targets)
    _terrak_use_precompiled_header(${target})
  endforeach()
endfunction()
