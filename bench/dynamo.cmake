nuv_bench(dynamo_bench
  SOURCES dynamo_bench/DynamoBench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/LocalServers.cpp
  LIBS backend dynamo)
target_include_directories(dynamo_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/integration)
target_compile_definitions(dynamo_bench PRIVATE
  NUV_DYNALITE_CLI="${CMAKE_BINARY_DIR}/npm/node_modules/dynalite/cli.js"
  NUV_BOTO_BENCH="${CMAKE_CURRENT_SOURCE_DIR}/dynamo_bench/boto_bench.py")
