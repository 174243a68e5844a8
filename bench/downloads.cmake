nuv_bench(bench_downloads SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DownloadsBench.cpp LIBS framework)
