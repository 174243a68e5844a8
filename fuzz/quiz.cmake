nuv_fuzz(fuzz_question_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/QuestionCacheFuzz.cpp LIBS quiz CORPUS question_cache)
