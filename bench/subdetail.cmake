# Master and detail: the sub-detail merge walk and the query-per-master form against the joined
# single query, 10,000 orders with 100,000 lines.
bxr_add_bench(bench_subdetail SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_subdetail.cpp LIBS bxr_report Qt6::Gui Qt6::Sql)
