# Helpers shared by every folder.

set_property(GLOBAL PROPERTY BXR_MODULES "")

# Code built into the shared libraries (and the Designer plugin) is hidden unless its header
# marks it BXR_EXPORT (src/platform/core/BxrGlobal.h): a host sees the library's API only, and
# the library's own calls never go through symbols a host could replace.
function(bxr_hide_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The shared libraries export namespace Bxr only (cmake/bxr-exports.map says why).
function(bxr_export_namespace_only target)
  set(map ${PROJECT_SOURCE_DIR}/cmake/bxr-exports.map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# bxr_add_module(NAME SOURCES... [DEPENDS modules-or-libraries...])
# A static, position-independent module that becomes part of libBxr.so.
function(bxr_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  target_link_libraries(${name} PUBLIC ${M_DEPENDS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  bxr_hide_symbols(${name})
  set_property(GLOBAL APPEND PROPERTY BXR_MODULES ${name})
endfunction()

# The shared library made of every registered module, each taken whole so that static
# registrations (element classes, export filters, streamable classes) are never dropped. The
# modules are also named plainly for their usage requirements (Qt, CUPS, SQLite); after the
# whole archives they add nothing, and they are private: users link the shared library only.
function(bxr_assemble_library name)
  get_property(mods GLOBAL PROPERTY BXR_MODULES)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  bxr_hide_symbols(${name})
  bxr_export_namespace_only(${name})
  set(files "")
  foreach(m ${mods})
    list(APPEND files "$<TARGET_FILE:${m}>")
  endforeach()
  add_dependencies(${name} ${mods})
  # Every symbol the library uses must be defined: a missing definition fails the build here
  # rather than at a user's load time.
  # Calls inside the library bind to the library's own functions, so that a host program's
  # function of the same name (a GetString of its own) never changes what the library does.
  target_link_options(${name} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive"
                      "LINKER:--no-undefined" "LINKER:-Bsymbolic-functions")
  target_link_libraries(${name} PRIVATE ${mods})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql Qt6::Svg Qt6::PrintSupport Qt6::Widgets)
  # In the build tree <bxr/report/Report.h> names src/report/Report.h as it does once installed.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/include/bxr SYMBOLIC)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                             $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include> $<INSTALL_INTERFACE:include>)
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 0)
endfunction()

# Executables (tests, benchmarks) link the shared library in place of the modules they name.
function(bxr_link_modules target)
  set(libs "")
  set(need_bxr OFF)
  foreach(l ${ARGN})
    if(l MATCHES "^bxr_")
      set(need_bxr ON)
    else()
      list(APPEND libs ${l})
    endif()
  endforeach()
  if(need_bxr)
    list(PREPEND libs Bxr)
  endif()
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()

# bxr_add_test(NAME [RUNS_TOOL] SOURCES... LIBS ...): a GoogleTest executable registered with
# CTest, run headless with a pinned locale, warnings on as for the library. RUNS_TOOL: the
# program runs the bxr tool (tests/common/ToolRun.h), which is then built first.
function(bxr_add_test name)
  cmake_parse_arguments(T "RUNS_TOOL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(T_RUNS_TOOL)
    add_dependencies(${name} bxr)
    target_compile_definitions(${name} PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>")
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  bxr_link_modules(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock bxr_testmain)
  target_compile_definitions(${name} PRIVATE
    BXR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BXR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  # Parameterised tests are named by their name generators, not by a dump of the parameter.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # gtest_discover_tests passes one ENVIRONMENT entry only (it splits the list at its
  # semicolons): the test programs set the rest themselves (tests/common/TestMain.cpp).
endfunction()
