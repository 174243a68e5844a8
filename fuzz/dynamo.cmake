nuv_fuzz(fuzz_dynamo_json SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DynamoJsonFuzz.cpp LIBS dynamo CORPUS dynamo_json)
