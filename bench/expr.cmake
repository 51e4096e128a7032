# Expression benchmark: GetCalculatedValue calls per second over an in-memory dataset.
bxr_add_bench(bench_expr SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_expr.cpp LIBS bxr_expr Qt6::Core)
