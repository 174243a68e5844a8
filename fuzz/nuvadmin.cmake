# The CSV reader and the layouts alone, so the target needs only the store's item
# types and not the game's libraries.
nuv_fuzz(fuzz_csv_import
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CsvImportFuzz.cpp ${PROJECT_SOURCE_DIR}/tools/nuvadmin/Csv.cpp
          ${PROJECT_SOURCE_DIR}/tools/nuvadmin/CsvLayouts.cpp ${PROJECT_SOURCE_DIR}/backend/Tables.cpp
  LIBS dynamo engine_platform CORPUS csv_import)
