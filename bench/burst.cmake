# Batch run benchmark: one document against one PDF per invoice (bench_burst.cpp).
if(TARGET bxr)
  bxr_add_bench(bench_burst SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_burst.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchRun.h
                LIBS Qt6::Sql Qt6::Core)
  target_compile_definitions(bench_burst PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>"
                             BXR_INVOICE="${PROJECT_BINARY_DIR}/examples/reports/invoice.bxr")
  add_dependencies(bench_burst bxr)
endif()
