nuv_fuzz(fuzz_csv_import SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CsvImportFuzz.cpp LIBS nuvadmin_lib CORPUS csv_import)
