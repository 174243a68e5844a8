# The store scene with every spot furnished, drawn headless at 720 × 1280, alone and
# behind the journey screens of the composed game.
nuv_bench(store_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreBench.cpp
  LIBS nuvquiz_app ui gamedata engine_automation engine_ui engine_render engine_core engine_platform)
target_compile_definitions(store_bench PRIVATE NUV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
