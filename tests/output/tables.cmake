# The exports that rebuild tables and web pages from the pages: XLSX, CSV, HTML, the grid they
# share and the value notes the report records for them. The samples are read back by
# independent readers (openpyxl and LibreOffice, Python's csv, Chromium) in
# check_table_exports.py.
set(tables_dir ${CMAKE_CURRENT_LIST_DIR})
bxr_add_test(test_export_tables
  SOURCES ${tables_dir}/ExportTablesTest.cpp
  LIBS bxr_output bxr_report)
target_include_directories(test_export_tables PRIVATE ${PROJECT_SOURCE_DIR}/tests/report)

# The system's own Python: the readers are Debian packages.
find_program(BXR_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(BXR_SYSTEM_PYTHON AND TARGET bxr)
  add_test(NAME export_tables_samples
    COMMAND ${BXR_SYSTEM_PYTHON} ${tables_dir}/check_table_exports.py
            --bxr $<TARGET_FILE:bxr> --source ${PROJECT_SOURCE_DIR} --build ${PROJECT_BINARY_DIR})
  set_tests_properties(export_tables_samples PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;BXR_SCREEN_PPI=96")
endif()

# A table longer than a worksheet: the XLSX export goes on on further sheets and keeps every cell.
if(BXR_SYSTEM_PYTHON AND TARGET bxr)
  add_test(NAME export_xlsx_past_one_sheet
    COMMAND ${BXR_SYSTEM_PYTHON} ${tables_dir}/check_xlsx_sheets.py --bxr $<TARGET_FILE:bxr>)
  # 1,050,000 rows: a few seconds; `ctest -L scale` runs the tests of that size alone.
  set_tests_properties(export_xlsx_past_one_sheet PROPERTIES TIMEOUT 300 LABELS scale
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endif()
