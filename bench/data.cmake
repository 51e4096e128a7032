# Dataset benchmark: walks a million SQLite rows.
add_executable(bench_dataset ${CMAKE_CURRENT_LIST_DIR}/bench_dataset.cpp)
target_link_libraries(bench_dataset PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,bxr_data>)
