nuv_bench(bench_outbox SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/OutboxBench.cpp LIBS backend dynamo)
