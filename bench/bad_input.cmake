# Hostile sizes: 100,000 elements in one band, 100,000 bars, a 10 MB caption.
bxr_add_bench(bench_bad_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_bad_input.cpp LIBS bxr_report Qt6::Gui)
