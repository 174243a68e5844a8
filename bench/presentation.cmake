# A screen of 200 nodes and 20 labels: update and layout, then headless drawing at
# 720 × 1280, with the allocations of a steady frame counted.
nuv_bench(presentation_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation_bench.cpp
  LIBS engine_automation engine_ui engine_render engine_anim engine_core engine_platform)
# Counting allocations replaces the global operator new; GCC flags the malloc/free pair.
target_compile_options(presentation_bench PRIVATE -Wno-mismatched-new-delete)
