nuv_fuzz(fuzz_save_blob SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SaveBlobFuzz.cpp LIBS backend gamedata quiz CORPUS save_blob)
nuv_fuzz(fuzz_content_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ContentFilesFuzz.cpp LIBS gamedata CORPUS content_files)
nuv_fuzz(fuzz_avatar_content SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AvatarContentFuzz.cpp LIBS gamedata CORPUS avatar_content)
