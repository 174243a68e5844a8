# The concept and cards pages of the real play screen, headless at 720 × 1280: a frame
# while a label is dragged, and the frames while the cards' pictures are decoded.
nuv_bench(bench_correlation_drag
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrelationDragBench.cpp LIBS quiz engine_automation)
nuv_bench(bench_cards_pictures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CardsPicturesBench.cpp LIBS quiz webassets engine_automation)
