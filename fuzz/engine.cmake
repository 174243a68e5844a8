nuv_fuzz(fuzz_settings_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SettingsFileFuzz.cpp LIBS engine_platform CORPUS settings_file)
nuv_fuzz(fuzz_preferences SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PreferencesFuzz.cpp LIBS engine_platform CORPUS preferences)
nuv_fuzz(fuzz_aws_ini SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AwsIniFuzz.cpp LIBS engine_platform CORPUS aws_ini)
