# The rankings at 1,000, 10,000 and 100,000 players on the embedded store: what a
# login reads (items and bytes, the player scan against the snapshot), the build
# of the rankings in memory, and a frame of the ranking list scrolling 100,000 rows.
nuv_bench(ranking_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RankingBench.cpp
          ${PROJECT_SOURCE_DIR}/tools/nuvadmin/ProvisionCommand.cpp
          ${PROJECT_SOURCE_DIR}/tools/nuvadmin/RankCommand.cpp
  LIBS ui backend dynamo engine_automation engine_ui engine_render engine_core engine_platform)
