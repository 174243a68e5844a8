# The game's start time, memory while a quiz plays and stripped size, measured by a
# driver on the built program; `cmake --build B --target bench_app` runs it (best on
# a Release build). Nothing here is part of the tests.
add_custom_target(bench_app
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/app_bench.py $<TARGET_FILE:nuvquiz>
  DEPENDS nuvquiz
  USES_TERMINAL
  COMMENT "Measuring nuvquiz: cold start, memory during a quiz, stripped size")
