# Run by `cmake --install` (cmake/Install.cmake sets BXR_HEADERS, BXR_HEADERS_FROM,
# BXR_HEADERS_STAGE and BXR_INCLUDEDIR): copies each public header to include/bxr/ with its
# #include "dir/File.h" lines turned into #include <bxr/dir/File.h>.
foreach(h IN LISTS BXR_HEADERS)
  file(READ "${BXR_HEADERS_FROM}/${h}" text)
  string(REGEX REPLACE "(#[ \t]*include[ \t]+)\"([^\"]+)\"" "\\1<bxr/\\2>" text "${text}")
  set(staged "${BXR_HEADERS_STAGE}/${h}")
  # Written only when it changed, so that an unchanged header keeps its time stamp.
  set(old "")
  if(EXISTS "${staged}")
    file(READ "${staged}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${staged}" "${text}")
  endif()
  get_filename_component(dir "${h}" DIRECTORY)
  if(IS_ABSOLUTE "${BXR_INCLUDEDIR}")
    set(dest "${BXR_INCLUDEDIR}/bxr/${dir}")
  else()
    set(dest "${CMAKE_INSTALL_PREFIX}/${BXR_INCLUDEDIR}/bxr/${dir}")
  endif()
  file(INSTALL DESTINATION "${dest}" TYPE FILE FILES "${staged}")
endforeach()
