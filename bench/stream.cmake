set(stream_fixture ${PROJECT_SOURCE_DIR}/tests/platform/component)
bxr_add_bench(bench_stream
  SOURCES bench_stream.cpp ${stream_fixture}/TestComponents.h ${stream_fixture}/TestComponents.cpp
  LIBS bxr_component Qt6::Core)
target_include_directories(bench_stream PRIVATE ${stream_fixture})
