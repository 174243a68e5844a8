nuv_bench(bench_quiz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/QuizBench.cpp LIBS quiz webassets engine_automation)
