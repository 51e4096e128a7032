# Quick table benchmark: `bxr table` over the render benchmark's 100,000-row, five-column CSV
# against `bxr render` of the equivalent banded report (both made by bench_render --files).
if(TARGET bxr AND TARGET bench_render)
  bxr_add_bench(bench_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_table.cpp LIBS Qt6::Core)
  target_compile_definitions(bench_table PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>"
                             BENCH_RENDER="$<TARGET_FILE:bench_render>")
  add_dependencies(bench_table bxr bench_render)
endif()
