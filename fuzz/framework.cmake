nuv_fuzz(fuzz_big_file_headers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BigFileHeadersFuzz.cpp LIBS framework CORPUS big_file_headers)
nuv_fuzz(fuzz_location_answers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LocationAnswersFuzz.cpp LIBS framework CORPUS location_answers)
