# Printing a prepared document: the print loops on the "PDF file" printer and the bxr print
# command (test_printing), and through a private CUPS queue (test_printing_cups, its own
# program because libcups keeps the first server it talks to).
set(print_dir ${CMAKE_CURRENT_LIST_DIR})
bxr_add_test(test_printing RUNS_TOOL
  SOURCES ${print_dir}/PrintDocumentTest.cpp ${print_dir}/PrintCommandTest.cpp ${print_dir}/PrintTestDocument.h
  LIBS bxr_output TIMEOUT 600)
bxr_add_test(test_printing_cups RUNS_TOOL
  SOURCES ${print_dir}/PrintCupsTest.cpp ${print_dir}/PrintTestDocument.h
  LIBS bxr_output TIMEOUT 600)
foreach(t test_printing test_printing_cups)
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/printer
                                          ${PROJECT_SOURCE_DIR}/tests/report)
endforeach()
