# What `cmake --install` puts on a machine: the two libraries with their SONAMEs, the public
# headers under include/bxr/, a CMake package (find_package(Bxr CONFIG) gives Bxr::Bxr and
# Bxr::BxrExt), a pkg-config file, the bxr tool with its man page, and the sample reports.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The public headers: those of the folders a host program uses, and every header they include.
# Headers only the library's own sources include (the metafile player, the WMF and RTF readers,
# the expression parser's insides) stay private.
set(BXR_PUBLIC_HEADER_DIRS
  report print output output/gui autoprint autoprint/ext barcode designer designer/widgets controls
  platform/data platform/grids)

function(bxr_public_headers out)
  set(todo "")
  foreach(dir ${BXR_PUBLIC_HEADER_DIRS})
    file(GLOB hs RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND todo ${hs})
  endforeach()
  set(done "")
  while(todo)
    list(POP_FRONT todo h)
    if(h IN_LIST done OR NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${h})
      continue()
    endif()
    list(APPEND done ${h})
    file(STRINGS ${PROJECT_SOURCE_DIR}/src/${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" inc "${line}")
      list(APPEND todo ${inc})
    endforeach()
  endwhile()
  list(SORT done)
  set(${out} ${done} PARENT_SCOPE)
endfunction()

bxr_public_headers(BXR_PUBLIC_HEADERS)
set(BXR_PUBLIC_HEADERS ${BXR_PUBLIC_HEADERS} CACHE INTERNAL "headers installed under include/bxr")
foreach(h ${BXR_PUBLIC_HEADERS})
  get_filename_component(dir ${h} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bxr/${dir}
          COMPONENT devel)
endforeach()

set(bxr_targets Bxr)
if(TARGET BxrExt)
  list(APPEND bxr_targets BxrExt)
endif()
install(TARGETS ${bxr_targets} EXPORT BxrTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT devel)
install(EXPORT BxrTargets NAMESPACE Bxr:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Bxr
        COMPONENT devel)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BxrConfig.cmake.in
  ${PROJECT_BINARY_DIR}/BxrConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Bxr)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BxrConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BxrConfig.cmake ${PROJECT_BINARY_DIR}/BxrConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Bxr COMPONENT devel)

configure_file(${PROJECT_SOURCE_DIR}/cmake/bxr.pc.in ${PROJECT_BINARY_DIR}/bxr.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bxr.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT devel)

if(TARGET bxr)
  # The tool finds the libraries of its own prefix (lib/ beside bin/), wherever it is installed.
  set_target_properties(bxr PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS bxr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/bxr.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT runtime)

# The sample reports in both forms, with the sample database they read.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/reports/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bxr/examples/reports
        COMPONENT runtime)
install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bxr/examples
        COMPONENT runtime FILES_MATCHING PATTERN "*.bxr" PATTERN "*.db"
        PATTERN "CMakeFiles" EXCLUDE)

# A Debian package of the whole install (scripts/package.sh builds it into out/).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bxr)
set(CPACK_PACKAGE_VENDOR "Bxr developers")
set(CPACK_PACKAGE_CONTACT "Bxr developers <bxr@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Banded report generator for Qt 6 desktop applications")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libqt6sql6-sqlite")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
