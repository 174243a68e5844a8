// Store campaigns: local dates, schedules and their ranges, events copied from definitions.
#include <gtest/gtest.h>

#include "TreeBuilders.h"
#include "engine/platform/Log.h"
#include "gamedata/StoreEvent.h"

using namespace GameData;

namespace {

// Checks the campaign rules from the bottom up: calendar dates, then a schedule built from day
// texts without a year, then the event copied from that schedule. Setup has to run on a definition
// before its range is asked for or an event is made from it, because it turns the texts into dates
// of the given moment's year. FromEvent then copies dates, points and stages into an event with an
// area of its own, and SetEvent joins an event to its definition again without losing progress.
// Times passed to the tests are fixed, so no result depends on the day they run.
LocalDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return *LocalDateTime::FromCivil(y, m, d, h, mi, s);
}

// Returns the definition before Setup, so each test picks the year itself. The points 11, 22 and
// 33 all differ, so a mix-up between difficulties would show in the totals.
std::shared_ptr<StoreEventSchedule> Definition(const std::string& start, const std::string& end) {
    auto def = std::make_shared<StoreEventSchedule>();
    def->eventName = "Spring";
    def->id = 3;
    def->databaseId = "CAMP_SPRING";
    def->SetDayTexts(start, end);
    def->questionEasyPoints = 11;
    def->questionMedumPoints = 22;
    def->questionHardPoints = 33;
    def->area = GameDataTest::MakeArea("spring", {{2, 1, 0}, {1, 1, 1}});
    def->area->primaryColor = engine::Color::FromHex(0xFF0000);
    return def;
}

}  // namespace

TEST(LocalDateTimeTest, CalendarFieldsAndFormat) {
    const auto t = At(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.DayOfWeek(), 4);  // Thursday
    // 31 days of January and 29 of February.
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(t.FormatDayMonthYear(), "29/02/2024");
    EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
    // Ticks count from the first day of year 1: 719162 days of 864,000,000,000 ticks each.
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621355968000000000LL);
    EXPECT_FALSE(LocalDateTime::FromCivil(2023, 2, 29));
    EXPECT_EQ(LocalDateTime::ParseDayMonthYear("01/03/2024"), At(2024, 3, 1));
    // Day and month need two digits, the year four, the separators must be slashes, and the day
    // must exist in that year.
    for (const char* bad : {"1/03/2024", "01-03-2024", "32/01/2024", "00/01/2024", "01/13/2024",
                            "29/02/2023", "aa/03/2024", "01/03/24", ""}) {
        EXPECT_FALSE(LocalDateTime::ParseDayMonthYear(bad)) << bad;
    }
}

TEST(StoreEventScheduleTest, RangeIsStrictAtBothEnds) {
    auto def = Definition("01/03", "15/03");
    // Only the year of this date matters: July lies after both days, and the range is still March
    // 2024.
    def->Setup(At(2024, 7, 1));
    EXPECT_EQ(def->startCurrent, At(2024, 3, 1));
    EXPECT_EQ(def->endCurrent, At(2024, 3, 15));
    EXPECT_FALSE(def->DateIsInRange(At(2024, 3, 1)));
    // The start itself is outside and one tick later is inside. The end is midnight at the
    // beginning of its day, so 14 March is the last day that runs.
    EXPECT_TRUE(def->DateIsInRange(At(2024, 3, 1).AddTicks(1)));
    EXPECT_TRUE(def->DateIsInRange(At(2024, 3, 14, 23, 59, 59)));
    EXPECT_FALSE(def->DateIsInRange(At(2024, 3, 15)));
    EXPECT_FALSE(def->DateIsInRange(At(2025, 3, 5)));  // dates are this year's only
}

TEST(StoreEventScheduleTest, DatesAroundTheYearsStartAndEnd) {
    struct Case {
        const char *start, *end;
        LocalDateTime now;
        bool inRange;
    };
    const Case cases[] = {
        // A campaign from the first day of the year.
        {"01/01", "10/01", At(2025, 1, 1), false},
        {"01/01", "10/01", At(2025, 1, 1, 0, 0, 1), true},
        {"01/01", "10/01", At(2025, 1, 9, 23, 59, 59), true},
        {"01/01", "10/01", At(2024, 12, 31, 23, 59, 59), false},  // last year's run is over
        // A campaign to the end of the year: the end day itself no longer runs.
        {"20/12", "31/12", At(2024, 12, 30, 23, 59, 59), true},
        {"20/12", "31/12", At(2024, 12, 31, 0, 0, 0), false},
        {"20/12", "31/12", At(2025, 1, 1, 0, 0, 1), false},
        // Leap day: exists only in leap years.
        {"29/02", "10/03", At(2024, 3, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + " at " + c.now.FormatDayMonthYear());
        auto def = Definition(c.start, c.end);
        // The same moment sets the year and is then tested. At the end of 31 December 2024 the
        // days 01/01 to 10/01 mean January 2024, long over; on 1 January 2025 the days 20/12 to
        // 31/12 mean December 2025, still to come.
        def->Setup(c.now);
        EXPECT_EQ(def->DateIsInRange(c.now), c.inRange);
    }
}

TEST(StoreEventScheduleTest, UnparsableDaysLogAndTakeTheSmallestDate) {
    // Has to exist before Setup runs, since Setup writes the entries looked for below.
    engine::LogCapture log;
    auto leap = Definition("29/02", "10/03");
    leap->Setup(At(2023, 6, 1));  // no 29 February in 2023: runs until its end
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Could not format a date time from startDate"));
    // The smallest date as a start lies before any real day, so only the end still limits the
    // campaign.
    EXPECT_EQ(leap->startCurrent, LocalDateTime::MinValue());
    EXPECT_TRUE(leap->DateIsInRange(At(2023, 1, 5)));

    auto broken = Definition("01/03", "3/15");
    broken->Setup(At(2024, 1, 1));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Could not format a date time from endDateString"));
    // Here the end fell back to the smallest date. No moment comes before it, so the range is
    // empty although the start was read correctly.
    EXPECT_FALSE(broken->DateIsInRange(At(2024, 3, 5)));  // never runs
}

TEST(StoreEventTest, FromEventCopiesTheDefinitionAndNamesTheCampaign) {
    auto def = Definition("01/03", "15/03");
    def->Setup(At(2024, 3, 5));
    StoreEvent ev;
    ev.FromEvent(def);
    EXPECT_EQ(ev.name, "Spring - 01/03/2024 - 15/03/2024");
    EXPECT_EQ(ev.eventScheduredID, 3);
    EXPECT_EQ(ev.databaseId, "CAMP_SPRING");
    EXPECT_EQ(ev.eventScheduled, def);
    EXPECT_EQ(ev.startDate, At(2024, 3, 1));
    EXPECT_TRUE(ev.DateIsInRange(At(2024, 3, 5)));
    EXPECT_FALSE(ev.completed);
    ASSERT_EQ(ev.area->stages.size(), 2u);
    // The area and its stages must be new objects. With shared ones, the player's counters would
    // be written into the definition.
    EXPECT_NE(ev.area, def->area);
    EXPECT_NE(ev.area->stages[0], def->area->stages[0]);
    // The copied area takes its name from eventName, while its ID stays that of the definition's
    // area.
    EXPECT_EQ(ev.area->name, "Spring");
    EXPECT_EQ(ev.area->ID, "spring");
    EXPECT_EQ(ev.area->primaryColor, def->area->primaryColor);
    EXPECT_EQ(ev.area->stages[1]->questionsHard, 1);
    EXPECT_EQ(ev.area->stages[1]->HardPoints(), 33);
    // The first stage is worth 2 * 11 + 22 = 44 and the second 11 + 22 + 33 = 66, together 110.
    EXPECT_EQ(ev.area->TotalPoints(), 2 * 11 + 22 + 11 + 22 + 33);
}

TEST(StoreEventTest, SetEventKeepsCountersAndMarksACompleteAreaCompleted) {
    auto def = Definition("01/03", "15/03");
    def->Setup(At(2024, 3, 5));
    StoreEvent ev;
    ev.FromEvent(def);
    ev.area->stages[0]->CorrectEasy = 2;
    ev.area->Fill();
    // The area is already full, so SetEvent finds it complete and sets the flag. Its counters must
    // come through the call unchanged.
    ev.SetEvent(def);
    EXPECT_TRUE(ev.completed);
    EXPECT_FLOAT_EQ(ev.area->stages[0]->CorrectEasy, 2);
}
