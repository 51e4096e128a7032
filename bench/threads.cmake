# Threads benchmark: renders per second of the invoice sample at 1, 2, 4 and all threads.
bxr_add_bench(bench_threads SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_threads.cpp LIBS bxr_output bxr_report Qt6::Gui)
target_compile_definitions(bench_threads PRIVATE
  BXR_SAMPLE_REPORT="${PROJECT_BINARY_DIR}/examples/reports/invoice.bxr")
add_dependencies(bench_threads example_reports sample_data)
