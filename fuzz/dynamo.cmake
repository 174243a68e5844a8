nuv_fuzz(fuzz_dynamo_json SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DynamoJsonFuzz.cpp LIBS dynamo CORPUS dynamo_json)
nuv_fuzz(fuzz_http_dynamo SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HttpDynamoFuzz.cpp LIBS dynamo engine_platform CORPUS http_dynamo)
