# Scale benchmark: the grouped "Page n of m" report from 100,000 rows up, and PNG pages on
# one thread against four, the table against the floor, every format (bench_scale.cpp).
if(TARGET bxr)
  bxr_add_bench(bench_scale SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_scale.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchRun.h
                LIBS Qt6::Sql Qt6::Gui)
  target_compile_definitions(bench_scale PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>")
  add_dependencies(bench_scale bxr)
endif()
