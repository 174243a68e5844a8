nuv_bench(gamedata_bench SOURCES gamedata_bench.cpp LIBS gamedata)
target_compile_definitions(gamedata_bench PRIVATE NUV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
