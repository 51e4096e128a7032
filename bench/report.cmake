# Report engine benchmark: a grouped 100,000-record report prepared in one pass.
bxr_add_bench(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp LIBS bxr_report Qt6::Gui)
