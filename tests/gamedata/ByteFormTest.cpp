// The byte forms of stages, areas, levels and campaigns in the save, and short records.
#include <gtest/gtest.h>

#include "TreeBuilders.h"
#include "gamedata/StoreEvent.h"

using namespace GameData;

// Pins the bytes of a save by writing trees with ToByteArray and reading them back, into new
// objects or into ones of another shape. Each read takes the buffer and a position, which moves
// past the record so that records can follow one another. Records nest: a stage is 14 bytes, an
// area is a count byte and its stages, a level is a count byte and its areas, and a campaign puts
// 18 bytes before its area. Only progress is stored, so question counts and names have to come
// from the content the record is read into.
TEST(ByteFormTest, StageRecordIsFourteenLittleEndianBytes) {
    auto s = GameDataTest::MakeStage("s", {3, 2, 1});
    s->SetComplete(true);
    s->SetItenChoice(2);
    s->CorrectEasy = 1.0f;  // 0x3F800000
    s->CorrectMedium = 2.0f;
    s->CorrectHard = 0.5f;
    ByteForm::Bytes bytes;
    s->ToByteArray(bytes);
    // The complete flag and the item choice take a byte each, then come easy, medium and hard as
    // 4-byte floats, lowest byte first. 2.0f is 0x40000000, so only its last byte is not zero.
    const ByteForm::Bytes expected = {1, 2, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x3F};
    EXPECT_EQ(bytes, expected);

    std::size_t pos = 0;
    const auto back = Stage::NewFromByteArray(bytes, pos);
    ASSERT_TRUE(back);
    EXPECT_EQ(pos, 14u);
    EXPECT_TRUE(back->Complete());
    EXPECT_EQ(back->ItenChoice(), 2);
    EXPECT_FLOAT_EQ(back->CorrectHard, 0.5f);

    bytes[0] = 2;  // only 1 means complete
    pos = 0;
    EXPECT_FALSE(Stage::NewFromByteArray(bytes, pos)->Complete());
}

TEST(ByteFormTest, AreaRestoresIntoItsStagesAndDropsExtras) {
    auto saved = GameDataTest::MakeArea("a", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    saved->stages[2]->CorrectEasy = 1;
    saved->stages[2]->SetComplete(true);
    ByteForm::Bytes bytes;
    saved->ToByteArray(bytes);
    bytes.push_back(0xAB);  // whatever follows
    auto two = GameDataTest::MakeArea("b", {{1, 0, 0}, {1, 0, 0}});
    std::size_t pos = 0;
    EXPECT_TRUE(two->FromByteArray(bytes, pos));
    // The third saved stage has no place in a two-stage area, but its 14 bytes are still passed
    // over: 1 + 42 = 43, which leaves the position on 0xAB. A shorter step would make the next
    // record start inside this one.
    EXPECT_EQ(pos, 1u + 3 * 14);
    EXPECT_FALSE(two->stages[1]->Complete());

    auto four = GameDataTest::MakeArea("c", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    pos = 0;
    EXPECT_TRUE(four->FromByteArray(bytes, pos));
    EXPECT_TRUE(four->stages[2]->Complete());
    EXPECT_FALSE(four->stages[3]->Complete());
}

TEST(ByteFormTest, ShortRecordsNeverReadPastTheEnd) {
    auto area = GameDataTest::MakeArea("a", {{1, 0, 0}, {1, 0, 0}});
    ByteForm::Bytes bytes;
    area->ToByteArray(bytes);
    // The whole record is 1 + 2 * 14 = 29 bytes, so cuts of 0 to 28 are all too short. A refused
    // read must also leave the position where it began.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const ByteForm::Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        std::size_t pos = 0;
        EXPECT_EQ(Area::NewFromByteArray(part, pos), nullptr) << cut;
        EXPECT_EQ(pos, 0u);
    }
}

TEST(ByteFormTest, CampaignRoundTrip) {
    auto def = std::make_shared<StoreEventSchedule>();
    def->id = 9;
    def->eventName = "Natal";
    def->SetDayTexts("15/11", "26/12");
    def->Setup(*LocalDateTime::FromCivil(2024, 12, 1));
    def->area = GameDataTest::MakeArea("natal", {{2, 0, 0}, {2, 0, 0}});
    StoreEvent ev;
    ev.FromEvent(def);
    ev.area->stages[0]->Fill();
    ev.completed = true;
    ByteForm::Bytes bytes;
    ev.ToByteArray(bytes);
    // One byte each for the id and the completed flag, eight for each date, then the area: 47
    // bytes, with no room for the campaign's name.
    ASSERT_EQ(bytes.size(), 1u + 1 + 8 + 8 + 1 + 2 * 14);

    StoreEvent back;
    std::size_t pos = 0;
    ASSERT_TRUE(back.FromByteArray(bytes, pos));
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(back.eventScheduredID, 9);
    EXPECT_TRUE(back.completed);
    EXPECT_EQ(back.startDate, ev.startDate);
    EXPECT_EQ(back.endDate, ev.endDate);
    back.SetEvent(def);  // the area is not complete: the campaign runs again
    EXPECT_FALSE(back.completed);
    // SetEvent keeps the restored counters. Stage 0 was filled and stage 1 was not, which is why
    // the area as a whole is incomplete.
    EXPECT_TRUE(back.area->stages[0]->Complete());
    EXPECT_EQ(back.name, "Natal - 15/11/2024 - 26/12/2024");
}

TEST(ByteFormTest, LevelRestoresCountersAndUpdates) {
    auto saved = GameDataTest::MakeLevel("L", {{{1, 0, 0}, {1, 0, 0}}, {{2, 0, 0}}, {{1, 0, 0}}});
    saved->Fill();
    ByteForm::Bytes bytes;
    saved->ToByteArray(bytes);
    // 1 + 29 + 15 + 15 = 60 bytes for three areas of two, one and one stages.
    ASSERT_EQ(bytes.size(), 1u + (1 + 2 * 14) + (1 + 14) + (1 + 14));

    // The content now has two areas, the first with one stage only.
    auto level = GameDataTest::MakeLevel("L", {{{1, 0, 0}}, {{2, 0, 0}}});
    FloatVar relative;
    level->relativePointsObj = &relative;
    std::size_t pos = 0;
    EXPECT_TRUE(level->FromByteArray(bytes, pos));
    // The surplus stage of the first area and the whole third area are read past, so the position
    // still reaches the end.
    EXPECT_EQ(pos, bytes.size());
    EXPECT_TRUE(level->IsComplete());
    // The read also updates the points variable: everything that is left in the level was saved as
    // right, so the share is 1.
    EXPECT_FLOAT_EQ(relative.Value(), 1.0f);

    pos = 0;
    const ByteForm::Bytes cut(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(level->FromByteArray(cut, pos));
    EXPECT_LE(pos, cut.size());
}
