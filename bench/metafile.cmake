# Metafile benchmark: records 1,000 pages of text and lines, plays them into one PDF.
bxr_add_bench(bench_metafile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_metafile.cpp LIBS bxr_graphics Qt6::Gui)
