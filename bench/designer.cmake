# Designer benchmark: opening a large report on the design surface, and dragging a selection.
bxr_add_bench(bench_designer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_designer.cpp
  LIBS bxr_designer bxr_report Qt6::Widgets)
