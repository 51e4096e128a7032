# Export filters: text, EMF, WMF, PDF, PNG, SVG, the filter registry and ExportTo.
set(export_dir ${CMAKE_CURRENT_LIST_DIR})
bxr_add_test(test_export
  SOURCES ${export_dir}/ExportTextTest.cpp ${export_dir}/ExportFilesTest.cpp
          ${export_dir}/ExportRegistryTest.cpp ${export_dir}/PdfJoinTest.cpp ${export_dir}/PdfSplitTest.cpp ${export_dir}/ExportTestDoc.h
  LIBS bxr_output bxr_report)
target_include_directories(test_export PRIVATE ${PROJECT_SOURCE_DIR}/tests/report)
