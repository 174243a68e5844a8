// The player save blob: the example byte for byte, random progress round trips, short and cut
// blobs, its text form.
#include <gtest/gtest.h>

#include <random>

#include "SaveRig.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "gamedata/SaveBlobText.h"

using namespace IdentityTest;
using GameData::ByteForm::Bytes;
namespace Text = GameData::SaveBlobText;

namespace {

// The state whose blob is written out byte by byte below.
void Example(SaveRig& r) {
    // The rig starts with two larger levels. One area with one stage replaces them, so the level
    // section takes only bytes 78 to 94. Tests that load the example set up the same tree.
    r.save->levels = {Level(1, 1)};
    r.player.nickname = std::string("Ana");
    r.player.avatarSelection = 1;
    // Item 1 is the long hair, which has a palette, so a colour can be chosen after it; the pair
    // is written as 1, 5. The skin stays at its default colour and gives 0, 2.
    r.woman->options[1].SelectItem(1);
    r.woman->options[1].ActivePalette()->Index(5);
    r.woman->options[2].SelectItem(1);
    r.stats.answered = 10;
    r.stats.correct = 7;
    // These values have short exact binary forms that are easy to find in the blob: 1.0f is
    // 0x3F800000, written as 0, 0, 0x80, 0x3F.
    r.stats.totalTime = 1.0f;
    r.stats.answeredTime = 2.0f;
    r.stats.totalPoints = 0.5f;
    r.stats.gotPoints = -1.0f;
    int k = 1;
    // Six different values, 1 to 6, so that two swapped counters would show up in the bytes.
    for (IntVar* v : {&r.stats.discernment.answered, &r.stats.discernment.correct,
                      &r.stats.observation.answered, &r.stats.observation.correct,
                      &r.stats.memory.answered, &r.stats.memory.correct}) {
        *v = k++;
    }
    r.player.lastInfoUpdate = DateTime{};  // 1970-01-01
    r.progress.maxLevel = 1;
    r.progress.maxArea = 0;
    r.progress.maxStage = 2;
    r.progress.levelIndex = 1;
    r.progress.areaIndex = 0;
    r.progress.stageIndex = 2;
    auto& stage = *r.save->levels[0]->areas[0]->stages[0];
    stage.SetComplete(true);
    stage.SetItenChoice(2);
    stage.CorrectEasy = 1.0f;
    // Only the middle action, id 7, is done: its record ends in 1, those of ids 4 and 300 end in
    // 0.
    r.actions->actions[1]->Fire();
    // The first three fields of the GUID are stored low byte first and the last eight bytes in
    // written order, so 00112233 becomes 0x33, 0x22, 0x11, 0x00.
    auto theme = std::make_shared<QuestionThemes::Theme>(
        *engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"));
    theme->total = 5;
    theme->correct = 3;
    r.themes->themes.push_back(theme);
    auto campaign = std::make_shared<GameData::StoreEvent>();
    campaign->eventScheduredID = 3;
    campaign->completed = true;
    // Eight different bytes make the byte order visible: the blob holds 8, 7, 6 and so on down to
    // 1.
    campaign->startDate = GameData::LocalDateTime::FromTicks(0x0102030405060708);
    campaign->endDate = GameData::LocalDateTime::FromTicks(16);
    // A fresh stage adds a count of 1 and then 14 zero bytes: the complete flag, the choice and
    // three floats.
    campaign->area->stages.push_back(std::make_shared<GameData::Stage>());
    r.campaigns->events = {campaign};
}

// Numbers are stored low byte first. The tests below rely on these offsets: avatar pairs from 10,
// statistics 16 to 63, update date 64 to 71, position 72 to 77, level count 78, action count 95,
// theme count 106, campaign count 128 and the week at 163. A byte added or removed here shifts the
// offsets after it, and the tests have to follow.
const Bytes EXAMPLE = {
    0x16, 6,    'A',  0,    'n',  0,    'a',  0,  // version, nickname
    1,    3,    0,    2,    1,    5,    1,    0,  // woman; skin, hair, shoes
    10,   0,    0,    0,    7,    0,    0,    0,  // answered, correct
    0,    0,    0x80, 0x3F, 0,    0,    0,    0x40, 0,    0,    0,    0x3F, 0,    0,    0x80,
    0xBF,  // sums
    1,    0,    0,    0,    2,    0,    0,    0,    3,    0,    0,    0,    4,    0,    0,
    0,    5,    0,    0,    0,    6,    0,    0,    0,    0x00, 0x80, 0xB5, 0xF7, 0xF5, 0x7F,
    0x9F, 0x08,                       // ticks of 1970-01-01
    1,    0,    2,    1,    0,    2,  // position
    1,    1,    1,    1,    2,    0,    0,    0x80, 0x3F, 0,    0,    0,    0,    0,    0,
    0,    0,                                                        // one level
    3,    0,    4,    0,    0,    7,    0,    1,    0x2C, 1,    0,  // actions
    1,    0,    0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,     // one theme
    0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 5,    0,    3,    0,    1,    0,    3,
    1,    8,    7,    6,    5,    4,    3,    2,    1,    16,   0,    0,    0,    0,    0,
    0,    0,  // one campaign
    1,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF,  // no cleaning week
};

// Every restored field of two rigs, compared.
void ExpectSameProgress(const SaveRig& a, const SaveRig& b) {
    EXPECT_EQ(a.player.nickname.Value(), b.player.nickname.Value());
    EXPECT_EQ(a.player.avatarSelection.Value(), b.player.avatarSelection.Value());
    // Selection 2 means the man; any other value uses the woman, as in Randomise. Only the
    // selected character is compared, because the blob holds a single set of avatar pairs.
    const AvatarConfigurator* ca = a.player.avatarSelection.Value() == 2 ? a.man : a.woman;
    const AvatarConfigurator* cb = b.player.avatarSelection.Value() == 2 ? b.man : b.woman;
    // A fatal check in this helper leaves only the helper, so the calling test still goes on to
    // its own comparisons.
    ASSERT_EQ(ca->options.size(), cb->options.size());
    for (std::size_t g = 0; g < ca->options.size(); ++g) {
        EXPECT_EQ(ca->options[g].index, cb->options[g].index) << g;
        const auto* pa = ca->options[g].ActivePalette();
        const auto* pb = cb->options[g].ActivePalette();
        // Both sides must agree on having a palette before either index is read; the bald hair,
        // for one, has none.
        ASSERT_EQ(pa == nullptr, pb == nullptr);
        if (pa) {
            EXPECT_EQ(pa->Index(), pb->Index()) << g;
        }
    }
    // The two arrays name the same variables in the same order and are compared by position, so a
    // new variable goes into both at the same place.
    const IntVar* ia[] = {&a.stats.answered,
                          &a.stats.correct,
                          &a.stats.discernment.answered,
                          &a.stats.discernment.correct,
                          &a.stats.observation.answered,
                          &a.stats.observation.correct,
                          &a.stats.memory.answered,
                          &a.stats.memory.correct,
                          &a.progress.maxLevel,
                          &a.progress.maxArea,
                          &a.progress.maxStage,
                          &a.progress.levelIndex,
                          &a.progress.areaIndex,
                          &a.progress.stageIndex,
                          &a.player.cleanWeekIndex};
    const IntVar* ib[] = {&b.stats.answered,
                          &b.stats.correct,
                          &b.stats.discernment.answered,
                          &b.stats.discernment.correct,
                          &b.stats.observation.answered,
                          &b.stats.observation.correct,
                          &b.stats.memory.answered,
                          &b.stats.memory.correct,
                          &b.progress.maxLevel,
                          &b.progress.maxArea,
                          &b.progress.maxStage,
                          &b.progress.levelIndex,
                          &b.progress.areaIndex,
                          &b.progress.stageIndex,
                          &b.player.cleanWeekIndex};
    for (std::size_t i = 0; i < std::size(ia); ++i) {
        // Bytes on the wire: the week -1 comes back as 255, which means no week.
        EXPECT_EQ(ia[i]->Value() & 0xFF, ib[i]->Value() & 0xFF) << i;
    }
    EXPECT_EQ(a.stats.totalTime.Value(), b.stats.totalTime.Value());
    EXPECT_EQ(a.stats.answeredTime.Value(), b.stats.answeredTime.Value());
    EXPECT_EQ(a.stats.totalPoints.Value(), b.stats.totalPoints.Value());
    EXPECT_EQ(a.stats.gotPoints.Value(), b.stats.gotPoints.Value());
    ASSERT_EQ(a.save->levels.size(), b.save->levels.size());
    for (std::size_t l = 0; l < a.save->levels.size(); ++l) {
        const auto& la = *a.save->levels[l];
        const auto& lb = *b.save->levels[l];
        // The second rig is indexed with the counts of the first, so both need level trees of the
        // same shape.
        for (std::size_t j = 0; j < la.areas.size(); ++j) {
            for (std::size_t m = 0; m < la.areas[j]->stages.size(); ++m) {
                const auto& sa = *la.areas[j]->stages[m];
                const auto& sb = *lb.areas[j]->stages[m];
                EXPECT_EQ(sa.Complete(), sb.Complete());
                EXPECT_EQ(sa.ItenChoice(), sb.ItenChoice());
                EXPECT_EQ(sa.CorrectEasy, sb.CorrectEasy);
                EXPECT_EQ(sa.CorrectMedium, sb.CorrectMedium);
                EXPECT_EQ(sa.CorrectHard, sb.CorrectHard);
            }
        }
    }
    for (std::size_t i = 0; i < a.actions->actions.size(); ++i) {
        EXPECT_EQ(a.actions->actions[i]->Complete(), b.actions->actions[i]->Complete()) << i;
    }
    ASSERT_EQ(a.themes->themes.size(), b.themes->themes.size());
    // Themes are looked up by GUID, so their order in the two lists does not matter here.
    for (const auto& t : a.themes->themes) {
        const auto other = b.themes->FindTheme(t->guidString);
        ASSERT_TRUE(other) << t->guidString;
        EXPECT_EQ(other->total, t->total);
        EXPECT_EQ(other->correct, t->correct);
    }
    ASSERT_EQ(a.campaigns->events.size(), b.campaigns->events.size());
    for (std::size_t i = 0; i < a.campaigns->events.size(); ++i) {
        const auto& ea = *a.campaigns->events[i];
        const auto& eb = *b.campaigns->events[i];
        EXPECT_EQ(ea.eventScheduredID, eb.eventScheduredID);
        EXPECT_EQ(ea.completed, eb.completed);
        EXPECT_EQ(ea.startDate.Ticks(), eb.startDate.Ticks());
        EXPECT_EQ(ea.endDate.Ticks(), eb.endDate.Ticks());
        // Only the number of campaign stages is compared; their contents are covered where the
        // random round trip compares whole blobs.
        ASSERT_EQ(ea.area->stages.size(), eb.area->stages.size());
    }
}

// Fills a rig with values the blob can hold unchanged, so the ranges follow from the stored widths
// of one, two or four bytes. The draws come from the caller's generator, so adding or reordering
// one changes the progress of later rounds too.
void Randomise(SaveRig& r, std::mt19937& rng) {
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Finite values only: a NaN would not compare equal to itself after the round trip.
    auto real = [&] { return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng); };
    std::u16string nick;
    // At most 40 code units, or 80 bytes, stay well under the 254-byte cap. Both character ranges
    // end below 0xD800, so half a surrogate pair cannot appear.
    for (int i = any(0, 40); i > 0; --i) {
        nick.push_back(static_cast<char16_t>(any(0, 1) ? any(0x20, 0x7E) : any(0xE0, 0x2FFF)));
    }
    std::string nickText;
    engine::Utf16ToUtf8(nick, nickText);
    r.player.nickname = nickText;
    r.player.avatarSelection = any(0, 2);
    AvatarConfigurator* c = r.player.avatarSelection.Value() == 2 ? r.man : r.woman;
    for (auto& g : c->options) {
        // A colour-only group such as the skin has no items, and a draw for it would ask for the
        // invalid range 0 to -1.
        if (!g.colorOnly)
            g.SelectItem(any(0, static_cast<int>(g.itens.size()) - 1));
        // Asked only after the item is chosen, because the item decides whether there is a
        // palette.
        if (auto* p = g.ActivePalette())
            p->Index(any(0, static_cast<int>(p->colors.size()) - 1));
    }
    for (IntVar* v :
         {&r.stats.answered, &r.stats.correct, &r.stats.discernment.answered,
          &r.stats.discernment.correct, &r.stats.observation.answered, &r.stats.observation.correct,
          &r.stats.memory.answered, &r.stats.memory.correct}) {
        *v = any(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    for (FloatVar* v :
         {&r.stats.totalTime, &r.stats.answeredTime, &r.stats.totalPoints, &r.stats.gotPoints}) {
        *v = real();
    }
    // Each of these takes one byte in the blob, hence 0 to 255, where 255 for the week means no
    // week.
    for (IntVar* v :
         {&r.progress.maxLevel, &r.progress.maxArea, &r.progress.maxStage, &r.progress.levelIndex,
          &r.progress.areaIndex, &r.progress.stageIndex, &r.player.cleanWeekIndex}) {
        *v = any(0, 255);
    }
    for (auto& level : r.save->levels) {
        for (auto& area : level->areas) {
            for (auto& s : area->stages) {
                s->SetComplete(any(0, 1) == 1);
                s->SetItenChoice(static_cast<std::uint8_t>(any(0, 255)));
                s->CorrectEasy = real();
                s->CorrectMedium = real();
                s->CorrectHard = real();
            }
        }
    }
    for (auto* a : r.actions->actions) {
        if (any(0, 1))
            a->Fire();
    }
    for (int i = any(0, 5); i > 0; --i) {
        std::string text;
        // Builds 32 hex digits with a dash after digits 8, 12, 16 and 20, which gives the usual
        // 8-4-4-4-12 GUID text.
        for (int k = 0; k < 32; ++k) {
            text += "0123456789abcdef"[any(0, 15)];
            if (k == 7 || k == 11 || k == 15 || k == 19)
                text += '-';
        }
        auto t = std::make_shared<QuestionThemes::Theme>(*engine::Guid::Parse(text));
        // Both counters take two bytes in the blob, and the draw covers the non-negative half of
        // int16_t.
        t->total = static_cast<std::int16_t>(any(0, 32767));
        t->correct = static_cast<std::int16_t>(any(0, 32767));
        r.themes->themes.push_back(t);
    }
    for (int i = any(0, 3); i > 0; --i) {
        auto e = std::make_shared<GameData::StoreEvent>();
        e->eventScheduredID = static_cast<std::uint8_t>(any(0, 255));
        e->completed = any(0, 1) == 1;
        // The LL suffix makes the product 64-bit: 1 << 30 times 1000003 is about 1.07e15, far
        // beyond an int.
        e->startDate = GameData::LocalDateTime::FromTicks(any(0, 1 << 30) * 1000003LL);
        e->endDate = GameData::LocalDateTime::FromTicks(any(0, 1 << 30) * 1000033LL);
        for (int s = any(0, 4); s > 0; --s) {
            auto st = std::make_shared<GameData::Stage>();
            st->SetComplete(any(0, 1) == 1);
            st->CorrectHard = real();
            e->area->stages.push_back(st);
        }
        r.campaigns->events.push_back(e);
    }
    // Without this the reloaded rig could write the same themes in another order, and the byte
    // comparison would fail.
    r.themes->Sort();  // loading sorts the themes
}

}  // namespace

TEST(SaveBlobTest, WritesTheExampleByteForByte) {
    SaveRig r;
    Example(r);
    // The save event is not raised before this call, so the date is still the fixed 1970 value
    // that the expected bytes contain.
    const Bytes bytes = r.save->ToBytes();
    EXPECT_EQ(bytes, EXAMPLE);
    EXPECT_EQ(bytes.size() % 4, 0u);  // 164 bytes: no padding needed
    // Two bytes make one code unit, the first being the low half: 0x16 and 6 give 0x0616.
    const std::u16string units = Text::BytesToUnits(bytes);
    EXPECT_EQ(units.size(), bytes.size() / 2);
    EXPECT_EQ(units[0], 0x0616);  // version 0x16, three-character nickname

    // Every save stamps the update date, then writes it.
    const auto before = std::chrono::system_clock::now();
    r.player.saveEvent.Rise();
    EXPECT_GE(r.player.lastInfoUpdate.Value(), before);
    EXPECT_LE(r.player.lastInfoUpdate.Value(), std::chrono::system_clock::now());
    // ToBytes leaves the date alone, so writing again gives the same text that the event has just
    // stored.
    EXPECT_EQ(r.player.preferences.Value(), Text::ToTransport(r.save->ToBytes()));
    const auto sent = Text::FromTransport(r.player.preferences.Value());
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->size(), EXAMPLE.size());
    for (std::size_t i = 0; i < EXAMPLE.size(); ++i) {
        // The date starts at byte 64, after 8 bytes of version and nickname, 8 of avatar data and
        // 48 of statistics.
        if (i < 64 || i >= 72) {  // all but the update date's ticks
            EXPECT_EQ((*sent)[i], EXAMPLE[i]) << "byte " << i;
        }
    }
    EXPECT_NE(Bytes(sent->begin() + 64, sent->begin() + 72),
              Bytes(EXAMPLE.begin() + 64, EXAMPLE.begin() + 72));
    // The stamped text gives way to the fixed example, so the load below does not depend on the
    // clock.
    r.player.preferences = Text::ToTransport(EXAMPLE);

    SaveRig back;
    back.save->levels = {Level(1, 1)};
    // This date differs from the one in the blob, so a load that overwrote it would be noticed.
    back.player.lastInfoUpdate = DateTime{} + std::chrono::hours(5);
    back.save->LoadFromString(r.player.preferences.Value());
    EXPECT_EQ(back.loadedCount, 1);
    ExpectSameProgress(r, back);
    EXPECT_EQ(back.player.lastInfoUpdate.Value(),
              DateTime{} + std::chrono::hours(5));  // not restored
    // The date is written from this variable, so it must return to the example's value before the
    // bytes are compared.
    back.player.lastInfoUpdate = DateTime{};
    EXPECT_EQ(back.save->ToBytes(), EXAMPLE);
}

TEST(SaveBlobTest, EmptyNicknameAndPadding) {
    SaveRig r;
    Example(r);
    r.player.nickname = std::string();
    const Bytes bytes = r.save->ToBytes();
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 1);         // the avatar selection follows at once
    ASSERT_EQ(bytes.size(), 160u);  // 158 written, two zero bytes of padding
    // The week, at byte 163 in the full example, moves forward by the six bytes of the missing
    // nickname.
    EXPECT_EQ(bytes[157], 0xFF);
    EXPECT_EQ(bytes[158], 0);
    EXPECT_EQ(bytes[159], 0);
}

// Saves a random rig, loads the text into a fresh one and compares the two field by field, then
// byte by byte. The second comparison also covers what the first does not look at, such as the
// contents of campaign stages. One generator with a fixed seed runs through all 40 rounds, so a
// failing round comes back on the next run of the same build.
TEST(SaveBlobTest, RandomProgressComesBackEqualInEveryField) {
    std::mt19937 rng(8);
    for (int round = 0; round < 40; ++round) {
        SaveRig a;
        Randomise(a, rng);
        // Raising the event is what puts the text to load into preferences; ToBytes alone would
        // not.
        a.player.saveEvent.Rise();
        SaveRig b;
        b.save->LoadFromString(a.player.preferences.Value());
        SCOPED_TRACE(round);
        ExpectSameProgress(a, b);
        b.player.lastInfoUpdate = a.player.lastInfoUpdate.Value();  // written, never restored
        const Bytes ba = a.save->ToBytes();
        const Bytes bb = b.save->ToBytes();
        ASSERT_EQ(ba.size(), bb.size());
        // Bytes are compared one at a time so that the first differing offset is named, and the
        // test ends there.
        for (std::size_t i = 0; i < ba.size(); ++i) {
            ASSERT_EQ(ba[i], bb[i]) << "byte " << i;
        }
    }
}

// An avatar group is stored as a pair, item index then colour index, and the pairs start at byte
// 10. An index past the end is pulled back to the last entry: with six skin colours 99 becomes 5,
// and with three hair items 40 becomes 2, the bald one.
TEST(SaveBlobTest, AvatarPairsOnLoad) {
    SaveRig r;
    Bytes bytes = EXAMPLE;
    bytes[10] = 9;   // colour-only group: first byte ignored
    bytes[11] = 99;  // colour index past the palette: the last colour
    bytes[12] = 40;  // item index past the items: the last item (no palette)
    r.save->levels = {Level(1, 1)};
    r.save->LoadFromBytes(bytes);
    EXPECT_EQ(r.woman->options[0].colorGroup->Index(), 5);
    EXPECT_EQ(r.woman->options[1].index, 2);
    EXPECT_EQ(r.woman->options[1].ActivePalette(), nullptr);
}

// Cuts the example at each length from 1 to 163. A piece is taken whole or left at its default.
// The nickname ends at byte 7 and the position at byte 77. The statistics form one piece ending at
// byte 63, so at length 63 answered is 0 although its own four bytes end at 19. Even a cut between
// two pieces gives a warning, and only one.
TEST(SaveBlobTest, AShortBlobKeepsWhatItHoldsAndDefaultsTheRest) {
    for (std::size_t length = 1; length < EXAMPLE.size(); ++length) {
        SaveRig r;
        r.save->levels = {Level(1, 1)};
        // These old values differ from both the blob and the defaults, so anything left over from
        // before the load would show.
        r.player.nickname = std::string("Old");
        r.stats.answered = 99;
        r.progress.maxLevel = 4;
        engine::LogCapture log;
        r.save->LoadFromBytes(Bytes(EXAMPLE.begin(), EXAMPLE.begin() + length));
        SCOPED_TRACE(length);
        EXPECT_EQ(r.loadedCount, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(r.player.nickname.Value(), length >= 8 ? "Ana" : "");
        EXPECT_EQ(r.stats.answered.Value(), length >= 64 ? 10 : 0);
        EXPECT_EQ(r.progress.maxLevel.Value(),
                  length >= 78 ? 1 : 0);  // the six position bytes or none
    }
}

TEST(SaveBlobTest, ABlobCutShortIsReadOnceAndAPieceCutShortChangesNothing) {
    // A campaign definition runs today and the saved campaign (id 3) does not, so a
    // load that reads the campaigns keeps the saved one and starts one new one.
    const auto today =
        GameData::LocalDateTime::FromTicks(700 * GameData::LocalDateTime::TICKS_PER_DAY);
    // Gives a rig a fixed clock at day 700 and one definition that runs from day 699 to day 701,
    // entered both in the list and in the lookup by id.
    auto prepare = [&](SaveRig& r) {
        r.save->levels = {Level(1, 1)};
        auto definition = std::make_shared<GameData::StoreEventSchedule>();
        definition->id = 9;
        definition->startCurrent = today.AddDays(-1);
        definition->endCurrent = today.AddDays(1);
        r.campaigns->scheduled = {definition};
        r.campaigns->scheduleDic = {{9, definition}};
        r.campaigns->now = [today] { return today; };
    };
    // The uncut load is the reference for the cases below: it ends with the saved campaign 3 and
    // the newly started campaign 9.
    SaveRig whole;
    prepare(whole);
    whole.save->LoadFromBytes(EXAMPLE);
    ASSERT_EQ(whole.campaigns->events.size(), 2u);

    struct Case {
        const char* name;
        std::size_t length;
        std::vector<std::uint8_t> campaignIds;  // the manager's list after the load
        int themes;
    };
    // The lengths pick where the cut falls. 163 loses only the week. 140 lies between the start
    // and end dates of the saved campaign, so the campaign section has no effect at all: 3 is not
    // kept and 9 is not started. 120 lies inside the GUID at bytes 108 to 123, so the theme is
    // dropped as well.
    const Case cases[] = {
        {"without the week", EXAMPLE.size() - 1, {3, 9}, 1},
        {"inside the saved campaign", 140, {}, 1},
        {"inside the themes", 120, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRig r;
        prepare(r);
        engine::LogCapture log;
        r.save->LoadFromBytes(Bytes(EXAMPLE.begin(), EXAMPLE.begin() + c.length));
        EXPECT_EQ(r.loadedCount, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(r.player.nickname.Value(), "Ana");  // the pieces before the cut are kept
        EXPECT_EQ(r.actions->actions[1]->Complete(), true);
        std::vector<std::uint8_t> ids;
        for (const auto& ev : r.campaigns->events) {
            ids.push_back(ev->eventScheduredID);
        }
        EXPECT_EQ(ids, c.campaignIds);
        EXPECT_EQ(static_cast<int>(r.themes->themes.size()), c.themes);
        // A week that was cut off is written as 0xFF again, the value the example holds, so the
        // two blobs can match although one byte was missing.
        if (c.campaignIds.size() == 2) {
            // Nothing was read twice: the next save is the whole blob's.
            EXPECT_EQ(r.save->ToBytes(), whole.save->ToBytes());
        }
    }
}

// Each case puts a large count into the example and cuts the blob three bytes after it, so the
// count promises far more than is there. The load has to stop at the end with one warning and
// still report once that it is done. The nickname length, groups and levels are one-byte counts;
// the other three take two bytes.
TEST(SaveBlobTest, CountsPastTheEndReadNoFurther) {
    struct Case {
        std::size_t at;
        Bytes replace;
    } cases[] = {
        {1, {200}},           // nickname length
        {9, {250}},           // avatar groups
        {78, {255}},          // levels
        {95, {0xFF, 0x7F}},   // actions
        {106, {0xFF, 0x7F}},  // themes
        {128, {0xFF, 0xFF}},  // campaigns
    };
    for (const auto& c : cases) {
        SaveRig r;
        r.save->levels = {Level(1, 1)};
        Bytes bytes = EXAMPLE;
        std::copy(c.replace.begin(), c.replace.end(), bytes.begin() + c.at);
        // For the levels this leaves 78 + 1 + 3 = 82 bytes.
        bytes.resize(std::min<std::size_t>(bytes.size(), c.at + c.replace.size() + 3));
        engine::LogCapture log;
        r.save->LoadFromBytes(bytes);
        SCOPED_TRACE(c.at);
        EXPECT_EQ(r.loadedCount, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

// The stored length is a single byte that counts bytes, two for each code unit, so the longest
// nickname is 127 units or 254 bytes.
TEST(SaveBlobTest, NicknameIsCappedWithoutSplittingAPair) {
    SaveRig r;
    r.player.nickname = std::string(200, 'a');
    EXPECT_EQ(r.save->ToBytes()[1], 254);
    const std::string smile = "\xF0\x9F\x98\x80";  // two code units
    // 126 letters and a pair make 128 units. A cut at 127 would leave half a pair, so the whole
    // pair goes and 126 units remain, which is 252 bytes.
    r.player.nickname = std::string(126, 'a') + smile;
    EXPECT_EQ(r.save->ToBytes()[1], 252);
    // 125 letters and the pair are exactly 127 units, so nothing is cut.
    r.player.nickname = std::string(125, 'a') + smile;
    EXPECT_EQ(r.save->ToBytes()[1], 254);
    // CapNickname applies the same limit to UTF-8 text: it counts in UTF-16 units but returns
    // UTF-8.
    EXPECT_EQ(GameData::PlayerSave::CapNickname(std::string(126, 'a') + smile),
              std::string(126, 'a'));
    EXPECT_EQ(GameData::PlayerSave::CapNickname("Zoë"), "Zoë");
}

TEST(SaveBlobTest, StoredTextFormsAndBadInput) {
    // A record stored in the plain form (code units as UTF-8) still loads.
    SaveRig plain;
    Example(plain);
    // The bytes 0xCC, 0xDD make the unit 0xDDCC, a low surrogate without a high one before it,
    // which UTF-8 cannot express.
    plain.themes->themes.clear();  // its GUID bytes hold a lone surrogate
    const Bytes bytes = plain.save->ToBytes();
    std::string plainText;
    ASSERT_TRUE(engine::Utf16ToUtf8(Text::BytesToUnits(bytes), plainText));
    SaveRig back;
    back.save->levels = {Level(1, 1)};
    back.save->LoadFromString(plainText);
    EXPECT_EQ(back.save->ToBytes(), bytes);
    // The full example has a lone surrogate: only the prefixed form carries it.
    std::string unused;
    EXPECT_FALSE(engine::Utf16ToUtf8(Text::BytesToUnits(EXAMPLE), unused));

    // The expected version is 0x16, which is 22, so this text decodes properly and is refused only
    // for its version.
    Bytes v21 = EXAMPLE;
    v21[0] = 21;
    // These fail at different stages: a character outside the base64 alphabet, padding after a
    // complete group, padding in the middle, bytes that are not UTF-8, plain text whose first byte
    // is not the version, a wrong version, and a prefix with no data behind it.
    const std::string bad[] = {"b64:!!!!",     "b64:QUJD=", "b64:QQ==QUJD",
                               "\xFF\xFE\x16", "hello",     Text::ToTransport(v21),
                               "b64:"};
    // A refused text does not leave the old progress in place: nickname and statistics return to
    // their defaults, and the load is still announced once.
    for (const auto& text : bad) {
        SaveRig r;
        r.player.nickname = std::string("Old");
        r.stats.answered = 5;
        engine::LogCapture log;
        r.save->LoadFromString(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(r.loadedCount, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(r.player.nickname.Value(), "");
        EXPECT_EQ(r.stats.answered.Value(), 0);
    }
    SaveRig fresh;
    fresh.save->LoadFromString("");
    EXPECT_EQ(fresh.loadedCount, 1);
}

// The sizes run from 0 to 264 in steps of four, like padded blobs. Divided by three they leave 0,
// 1 or 2, so each kind of base64 ending occurs.
TEST(SaveBlobTest, TransportRoundTripsAnyBytes) {
    std::mt19937 rng(22);
    for (int round = 0; round < 200; ++round) {
        Bytes bytes(static_cast<std::size_t>(round % 67) * 4);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        const std::string text = Text::ToTransport(bytes);
        EXPECT_EQ(text.rfind("b64:", 0), 0u);
        // An empty optional is unequal to any Bytes value, so a failed decode is caught even in
        // the rounds of size 0.
        EXPECT_EQ(Text::FromTransport(text), bytes);
        // Random bytes can form lone surrogates, so this conversion has to keep units that are not
        // valid UTF-16.
        EXPECT_EQ(Text::UnitsToBytes(Text::BytesToUnits(bytes)), bytes);
    }
}
