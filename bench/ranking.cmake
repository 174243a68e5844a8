# The rankings at 1,000, 10,000 and 100,000 players on the embedded store and on
# dynalite (`make dynamo-npm BUILD_DIR=<build>` installs it): what a login reads
# (items and bytes, the player scan against the snapshot), `nuvadmin rank`'s time,
# the build of the rankings in memory, and a frame of the ranking list scrolling
# 100,000 rows.
nuv_bench(ranking_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RankingBench.cpp
          ${PROJECT_SOURCE_DIR}/tools/nuvadmin/ProvisionCommand.cpp
          ${PROJECT_SOURCE_DIR}/tools/nuvadmin/RankCommand.cpp
          ${PROJECT_SOURCE_DIR}/tests/integration/LocalServers.cpp
  LIBS ui backend dynamo engine_automation engine_ui engine_render engine_core engine_platform)
target_include_directories(ranking_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/integration)
target_compile_definitions(ranking_bench PRIVATE
  NUV_DYNALITE_CLI="${CMAKE_BINARY_DIR}/npm/node_modules/dynalite/cli.js")
