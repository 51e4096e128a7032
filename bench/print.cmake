# Page store benchmark: framed pages prepared per second, one and two passes.
bxr_add_bench(bench_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_print.cpp LIBS bxr_print Qt6::Gui)
