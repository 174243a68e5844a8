nuv_fuzz(fuzz_dialog_sequences SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DialogSequencesFuzz.cpp LIBS ui CORPUS dialog_sequences)
nuv_fuzz(fuzz_store_layout SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StoreLayoutFuzz.cpp LIBS ui CORPUS store_layout)
