# Streaming from a private PostgreSQL server (bench_pg_stream.cpp).
if(TARGET bxr)
  bxr_add_bench(bench_pg_stream SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pg_stream.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchRun.h
                LIBS bxr_report Qt6::Sql Qt6::Gui Qt6::Core)
  target_include_directories(bench_pg_stream PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_compile_definitions(bench_pg_stream PRIVATE BXR_TOOL="$<TARGET_FILE:bxr>")
  add_dependencies(bench_pg_stream bxr)
endif()
