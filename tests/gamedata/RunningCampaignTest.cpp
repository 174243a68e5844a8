// Reading the running campaign through its pointer: nothing, a campaign, and a pointer to
// something else, which is refused with a warning instead of an exception.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Log.h"
#include "gamedata/Area.h"
#include "gamedata/RunningCampaign.h"

using namespace GameData;

// Fills a pointer variable in five ways and checks, for each, both what RunningCampaign returns
// and whether a warning reaches the log. An untouched pointer and a null campaign count as plain
// absence and stay silent, while an Area or a bare number gives null with a warning. A null
// pointer variable is tried last and gives null as well.
TEST(RunningCampaignTest, GivesTheCampaignOnlyWhenThePointerHoldsOne) {
    const auto campaign = std::make_shared<StoreEvent>();
    struct Case {
        const char* name;
        std::function<void(IntPtrVar&)> fill;
        bool found;
        bool warned;
    };
    const Case cases[] = {
        {"empty", [](IntPtrVar&) {}, false, false},
        {"a campaign", [&](IntPtrVar& p) { p.Set(campaign); }, true, false},
        {"a null campaign", [](IntPtrVar& p) { p.Set(std::shared_ptr<StoreEvent>()); }, false,
         false},
        {"an area", [](IntPtrVar& p) { p.Set(std::make_shared<Area>()); }, false, true},
        {"a handle made elsewhere", [](IntPtrVar& p) { p.Value(12345); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IntPtrVar pointer;
        c.fill(pointer);
        // Capture starts after the fill, so only what the read itself logs is examined.
        engine::LogCapture log;
        const auto got = RunningCampaign(&pointer, "Reader");
        EXPECT_EQ(got != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(got, campaign);
        }
        // The reader's name passed to the call opens the message.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Reader: the running campaign"),
                  c.warned);
    }
    EXPECT_EQ(RunningCampaign(nullptr, "Reader"), nullptr);
}
