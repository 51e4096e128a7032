# Render benchmark: `bxr render` of a 100,000-row table to PDF against a QPdfWriter floor and
# ReportLab (bench/render_reportlab.py).
if(TARGET bxr)
  bxr_add_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp LIBS Qt6::Gui)
  target_compile_definitions(bench_render PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>"
                             BXR_BENCH_DIR="${CMAKE_CURRENT_LIST_DIR}")
  add_dependencies(bench_render bxr)
endif()
