# Table export speed: the 100,000-row table of bench_render exported by `bxr render` to XLSX,
# CSV and HTML against its PDF export.
# bench_render (render.cmake) writes the rows and the report; it is defined after this file.
if(TARGET bxr)
  bxr_add_bench(bench_exports SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_exports.cpp LIBS Qt6::Core)
  target_compile_definitions(bench_exports PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>"
                             BENCH_RENDER="$<TARGET_FILE:bench_render>")
  add_dependencies(bench_exports bxr bench_render)
endif()
