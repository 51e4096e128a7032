# Preview speed: pages of the render benchmark's table painted by the preview control and window
# (bench_render --files writes the table and its rows).
if(TARGET bxr)
  bxr_add_bench(bench_preview SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_preview.cpp LIBS bxr_output_gui Qt6::Widgets)
  cmake_language(DEFER CALL add_dependencies bench_preview bench_render bench_scale)
endif()
