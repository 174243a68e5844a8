nuv_fuzz(fuzz_campaign_items SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CampaignItemsFuzz.cpp LIBS backend gamedata dynamo CORPUS campaign_items
  DEFINITIONS NUV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
