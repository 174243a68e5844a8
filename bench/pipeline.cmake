# Question selection over a pool of 10,000 questions, and the cache file of that
# pool written and read back.
nuv_bench(bench_pipeline SOURCES ${CMAKE_CURRENT_LIST_DIR}/PipelineBench.cpp LIBS quiz)
