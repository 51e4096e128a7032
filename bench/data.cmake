# Dataset benchmark: walks a million SQLite rows.
bxr_add_bench(bench_dataset SOURCES bench_dataset.cpp LIBS bxr_data)
