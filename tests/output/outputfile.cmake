# Output files replaced in place only when complete, down to a full disk (test_output_file).
set(output_file_dir ${CMAKE_CURRENT_LIST_DIR})
bxr_add_test(test_output_file RUNS_TOOL
  SOURCES ${output_file_dir}/OutputFileTest.cpp
  LIBS bxr_output bxr_report)
target_include_directories(test_output_file PRIVATE ${PROJECT_SOURCE_DIR}/tests/report ${PROJECT_SOURCE_DIR}/tests/common)
