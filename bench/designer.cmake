# Designer benchmark: opening a large report and the invoice sample, dragging a selection, a
# property-grid edit and its undo.
bxr_add_bench(bench_designer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_designer.cpp
  LIBS bxr_designer bxr_report Qt6::Widgets)
target_compile_definitions(bench_designer PRIVATE BXR_BINARY_DIR="${PROJECT_BINARY_DIR}")
