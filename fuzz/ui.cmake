nuv_fuzz(fuzz_dialog_sequences SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DialogSequencesFuzz.cpp LIBS ui CORPUS dialog_sequences)
