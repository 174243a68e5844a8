nuv_bench(bench_frame_services SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FrameServicesBench.cpp LIBS framework)
