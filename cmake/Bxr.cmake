# Helpers shared by every folder.

set_property(GLOBAL PROPERTY BXR_MODULES "")

# bxr_add_module(NAME SOURCES... [DEPENDS modules-or-libraries...])
# A static, position-independent module that becomes part of libBxr.so.
function(bxr_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Modules are linked whole everywhere, so that static registrations (element classes, export
  # filters, streamable classes) are never dropped by the linker.
  set(deps "")
  foreach(d ${M_DEPENDS})
    if(d MATCHES "^bxr_")
      list(APPEND deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${d}>")
    else()
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  set_property(GLOBAL APPEND PROPERTY BXR_MODULES ${name})
endfunction()

# The shared library made of every registered module.
function(bxr_assemble_library name)
  get_property(mods GLOBAL PROPERTY BXR_MODULES)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  set(whole "")
  foreach(m ${mods})
    list(APPEND whole "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
  target_link_libraries(${name} PUBLIC ${whole})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 0)
endfunction()

# bxr_add_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest,
# run headless with a pinned locale.
function(bxr_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(libs "")
  foreach(d ${T_LIBS})
    if(d MATCHES "^bxr_")
      list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${d}>")
    else()
      list(APPEND libs ${d})
    endif()
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock bxr_testmain)
  target_compile_definitions(${name} PRIVATE
    BXR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BXR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;BXR_SCREEN_PPI=96")
endfunction()
