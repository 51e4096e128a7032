# What `cmake --install` puts on a machine: the two libraries with their SONAMEs, the public
# headers under include/bxr/, a CMake package (find_package(Bxr CONFIG) gives Bxr::Bxr and
# Bxr::BxrExt), a pkg-config file, the bxr tool with its man page, and the sample reports.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The public headers: the ones a host program includes (docs/host.md, docs/reports-in-code.md),
# the ones uic includes for the Qt Designer plugin's widgets, and every header they include.
# Everything else (the metafile player, the WMF and RTF readers, the expression parser's
# insides, the designer's own windows and dialogs) stays private.
set(BXR_PUBLIC_HEADER_ENTRIES
  report/Report.h report/Band.h report/Controls.h report/Calculation.h report/BarCode.h report/Chart.h report/CrossTab.h
  report/RichText.h report/ReportCheck.h report/Parameter.h report/SubReport.h report/gui/ParameterDialog.h
  print/PrintComponent.h print/CompositeReport.h print/PrinterSettings.h
  batch/BurstExport.h output/ExportFilters.h output/PdfFinish.h output/PrintDocument.h output/gui/Preview.h output/gui/PageView.h
  autoprint/PrintData.h autoprint/PrintStringGrid.h autoprint/PrintText.h
  autoprint/ext/ExtensionLibrary.h autoprint/ext/PrintDecisionGrid.h autoprint/ext/PrintDecisionGridWidget.h
  platform/grids/DBGrid.h platform/grids/StringGrid.h platform/grids/DecisionCube.h
  designer/widgets/ComponentWidget.h)
# Whole folders that are public: the data sets, and the design controls of the widget box.
set(BXR_PUBLIC_HEADER_DIRS platform/data controls)

function(bxr_public_headers out)
  set(todo ${BXR_PUBLIC_HEADER_ENTRIES})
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

# Installed under include/bxr/, each header naming the others as <bxr/...>, so that a host's
# include path gains the one folder include/ (nothing at all for /usr); in the source tree the
# headers keep naming each other from src/.
bxr_public_headers(BXR_PUBLIC_HEADERS)
set(BXR_PUBLIC_HEADERS ${BXR_PUBLIC_HEADERS} CACHE INTERNAL "headers installed under include/bxr")
install(CODE "set(BXR_HEADERS \"${BXR_PUBLIC_HEADERS}\")
set(BXR_HEADERS_FROM \"${PROJECT_SOURCE_DIR}/src\")
set(BXR_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")" COMPONENT devel)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake COMPONENT devel)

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

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH BXR_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/bxr.pc.in ${PROJECT_BINARY_DIR}/bxr.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bxr.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT devel)

if(TARGET bxr)
  # The tool finds the libraries of its own prefix (lib/ beside bin/), wherever it is installed.
  set_target_properties(bxr PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS bxr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/bxr.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT tool)

# The sample reports in both forms, with the sample database they read.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/reports/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bxr/examples/reports
        COMPONENT tool)
install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bxr/examples
        COMPONENT tool FILES_MATCHING PATTERN "*.bxr" PATTERN "*.db"
        PATTERN "CMakeFiles" EXCLUDE)

# The Debian packages are built from these components by scripts/package.sh: runtime (the
# libraries), devel (headers, CMake package, pkg-config file, the libraries' link names), tool
# (bxr, its man page, the sample reports) and designer (the Qt Designer plugin).
