// The store campaign manager: cloud definitions read, dates checked, the current campaign chosen
// and saved.
#include <gtest/gtest.h>

#include <cstdint>

#include "backend/CampaignsWiring.h"
#include "backend/StoreEventManager.h"
#include "gamedata/Area.h"
#include "gamedata/EventsWiring.h"
#include "gamedata/NewStoreEvent.h"
#include "gamedata/Stage.h"
#include "tests/backend/BackendFixture.h"

using GameData::LocalDateTime;
using GameData::StoreEvent;
using GameData::StoreEventSchedule;

namespace {

// Runs the store campaign manager on hand-made definitions with the clock fixed, and checks which
// campaign it makes current. Definitions go in before the manager starts, cloud records may then
// move their dates and names, and saved bytes are read back through FromByteArray(). The chosen
// campaign lands in progress.storeEvent, which the popup and the announcements read in the last
// two tests. Each definition gets one stage and its dates as day/month texts.
std::shared_ptr<StoreEventSchedule> Definition(std::uint8_t id, const std::string& dbId,
                                               const std::string& from, const std::string& to,
                                               const std::string& asset) {
    auto d = std::make_shared<StoreEventSchedule>();
    d->id = id;
    d->databaseId = dbId;
    d->assetName = asset;
    d->eventName = asset;
    d->SetDayTexts(from, to);
    d->area->stages.push_back(std::make_shared<GameData::Stage>());
    return d;
}

class Campaigns : public BackendFixture {
protected:
    GameData::ProgressChannels progress;
    GameData::EventChannels events;
    // Null until Start() runs; the popup and announcement tests never start a manager.
    StoreEventManager* manager = nullptr;
    // Noon on 10 December lies inside 01/12 to 20/12 and 05/12 to 25/12, the ranges of A and B,
    // and outside 01/01 to 05/01.
    LocalDateTime today = *LocalDateTime::FromCivil(2026, 12, 10, 12);

    // The manager was wired to the progress and event channels, so it is destroyed while those
    // members still exist.
    ~Campaigns() override {
        if (manager)
            manager->gameObject().Destroy();
        world.Frame();
    }
    // Definitions and clock are set while the object is inactive, so the manager never starts on
    // the real date. Cloud rows a test relies on must be stored before this call.
    void Start(std::vector<std::shared_ptr<StoreEventSchedule>> definitions) {
        auto& object = world.CreateObject("Campaigns");
        object.SetActive(false);
        manager = &NuvBackend::AddCampaigns(object, progress, events, awsShellObj);
        manager->scheduled = std::move(definitions);
        manager->now = [this] { return today; };
        object.SetActive(true);
    }
    // Lets a second manager, outside the world, write the bytes, so tests use the real save
    // format. Events keep the order of the definitions passed in.
    GameData::ByteForm::Bytes Saved(const std::vector<std::shared_ptr<StoreEventSchedule>>& from) {
        StoreEventManager other;
        for (const auto& d : from) {
            auto ev = std::make_shared<StoreEvent>();
            ev->FromEvent(d);
            other.events.push_back(ev);
        }
        GameData::ByteForm::Bytes bytes;
        other.ToByteArray(bytes);
        return bytes;
    }
};

}  // namespace

TEST_F(Campaigns, CloudTableMovesDatesStretchesShortOnesAndRenames) {
    NuvBackend::NuvCampaigns record;
    record.Id = "CAMP_NATAL";
    record.Name = "Natal na loja";
    record.Begin = 1'700'000'000;
    // Begin and End are the same instant, a campaign of length 0, which the manager stretches to
    // one day: 86400 s, compared in ticks below.
    record.End = 1'700'000'000;
    store->inner.PutItem("NUV_Campaigns", NuvBackend::NuvCampaigns::Schema().ToItem(record));
    auto natal = Definition(1, "CAMP_NATAL", "15/11", "26/12", "Natal");
    auto other = Definition(2, "", "01/01", "02/01", "Outra");
    Start({natal, other});
    EXPECT_NE(events.storeManager.Value(), 0);
    Seconds(3);
    EXPECT_EQ(natal->eventName, "Natal na loja");
    EXPECT_EQ(natal->startCurrent, LocalDateTime::FromUnixSeconds(1'700'000'000));
    EXPECT_EQ(natal->endCurrent.Ticks() - natal->startCurrent.Ticks(),
              86400 * LocalDateTime::TICKS_PER_SECOND);
    // This definition has an empty databaseId, which matches no cloud record, so its name stays.
    EXPECT_EQ(other->eventName, "Outra");
}

TEST_F(Campaigns, CloudDatesThatAreNotDatesAreRefusedNotWrapped) {
    auto natal = Definition(1, "CAMP_NATAL", "15/11", "26/12", "Natal");
    Start({natal});
    // Read after Start(), so the baseline includes whatever the start itself did to the dates.
    const LocalDateTime start = natal->startCurrent;
    // Covers both ends of the 64-bit range, a good Begin with an impossible End, and a negative
    // Begin with a good End. In the third pair, 10 s apart near the top, stretching to a day by
    // adding 86400 would overflow.
    const std::int64_t extremes[][2] = {
        {INT64_MIN, INT64_MAX}, {0, INT64_MAX}, {INT64_MAX - 10, INT64_MAX}, {-1, 1'700'000'000}};
    for (const auto& [begin, end] : extremes) {
        NuvBackend::NuvCampaigns record;
        record.Id = "CAMP_NATAL";
        record.Name = "Tampered";
        record.Begin = begin;
        record.End = end;
        // Called directly, so each pair is applied at once without a scan.
        manager->ApplyCloudCampaigns({record});
        EXPECT_EQ(natal->startCurrent, start) << begin;
        // A record with bad dates is refused as a whole: its name is valid but must not be taken
        // over either.
        EXPECT_EQ(natal->eventName, "Natal") << begin;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Campaign CAMP_NATAL has Begin"));
}

// The numeric id decides, not the databaseId, which differs here. The definition listed first
// stays.
TEST_F(Campaigns, DuplicateIdsAreRefused) {
    Start({Definition(1, "A", "01/12", "20/12", "First"),
           Definition(1, "B", "01/12", "20/12", "Second")});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Cannot process event: Second. It's ID conflicts with event: First"));
    EXPECT_EQ(manager->scheduleDic.size(), 1u);
}

TEST_F(Campaigns, LaterSavedCampaignInRangeBecomesCurrent) {
    auto a = Definition(1, "A", "01/12", "20/12", "A");
    auto b = Definition(2, "B", "05/12", "25/12", "B");
    Start({a, b});
    const auto bytes = Saved({a, b});
    std::size_t pos = 0;
    ASSERT_TRUE(manager->FromByteArray(bytes, pos));
    // The position is moved past exactly the bytes that were written, so whatever reads on from it
    // starts at the right place.
    EXPECT_EQ(pos, bytes.size());
    ASSERT_EQ(manager->events.size(), 2u);
    // Both saved campaigns include today; the one saved later wins. Nothing new was started, so
    // the newEvent channel stays at 0.
    EXPECT_EQ(progress.storeEvent.Get<StoreEvent>(), manager->events[1]);
    EXPECT_EQ(events.newEvent.Value(), 0);
}

// A second load (another login in the same run) replaces the list: the next save
// is the same, not the campaigns twice.
TEST_F(Campaigns, ASecondLoadReplacesTheSavedCampaigns) {
    auto a = Definition(1, "A", "01/12", "20/12", "A");
    auto b = Definition(2, "B", "05/12", "25/12", "B");
    Start({a, b});
    const auto bytes = Saved({a, b});
    for (int load = 0; load < 2; ++load) {
        // Each load reads the same bytes from the start, as a fresh login would.
        std::size_t pos = 0;
        ASSERT_TRUE(manager->FromByteArray(bytes, pos));
    }
    EXPECT_EQ(manager->events.size(), 2u);
    GameData::ByteForm::Bytes again;
    manager->ToByteArray(again);
    // Comparing the bytes catches a change in order or content that the count of 2 would miss.
    EXPECT_EQ(again, bytes);
}

// The only saved campaign is over, so the manager goes through the definitions in order, passes
// over Out and starts A, although B is in range as well.
TEST_F(Campaigns, WithoutSavedCampaignTheFirstDefinitionInRangeStarts) {
    auto out = Definition(3, "C", "01/01", "05/01", "Out");
    auto a = Definition(1, "A", "01/12", "20/12", "A");
    auto b = Definition(2, "B", "05/12", "25/12", "B");
    Start({out, a, b});
    const auto bytes = Saved({out});
    std::size_t pos = 0;
    ASSERT_TRUE(manager->FromByteArray(bytes, pos));
    // The finished campaign is kept and the new one added: 1 + 1 = 2.
    ASSERT_EQ(manager->events.size(), 2u);
    auto running = progress.storeEvent.Get<StoreEvent>();
    EXPECT_EQ(running->eventScheduredID, 1);
    EXPECT_EQ(events.newEvent.Get<StoreEvent>(), running);
    std::size_t bad = 0;
    // A section cut short is reported by returning false.
    const GameData::ByteForm::Bytes shortSection{5, 0};
    EXPECT_FALSE(manager->FromByteArray(shortSection, bad));
}

TEST_F(Campaigns, PopupWithoutCampaignLogsAndChangesNothing) {
    ValueChangeGeneric<std::string> name{std::string("before")}, text, image;
    auto& object = world.CreateObject("Popup");
    object.SetActive(false);
    auto& popup = object.AddComponent<StorePopup>();
    popup.eventName = &name;
    popup.eventDescription = &text;
    popup.eventImage = &image;
    popup.currentEvent = &progress.storeEvent;
    object.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Somthing is not right mate"));
    EXPECT_EQ(name.Value(), "before");
    // The popup fills its texts when it is activated, so it has to be switched off and on again to
    // pick up the campaign set below.
    object.SetActive(false);
    auto def = Definition(1, "A", "01/12", "20/12", "Natal");
    def->eventDescription = "Descontos";
    def->eventImage = "natal.png";
    auto ev = std::make_shared<StoreEvent>();
    ev->FromEvent(def);
    progress.storeEvent.Set(ev);
    object.SetActive(true);
    // The popup adds the exclamation mark to the event name.
    EXPECT_EQ(name.Value(), "Natal!");
    EXPECT_EQ(text.Value(), "Descontos");
    EXPECT_EQ(image.Value(), "natal.png");
}

// Goes through the conditions one at a time: save loaded, level index 3, screen state 3, and then
// a cleaning area or a campaign to announce.
TEST_F(Campaigns, AnnouncementsOnlyOnTheEventLevelsStatusScreenAfterLoad) {
    IntVar uiState;
    auto& object = world.CreateObject("Announce");
    object.SetActive(false);
    auto& announce = GameData::AddAnnouncements(object, progress, uiState);
    int event = 0, eventInit = 0, clean = 0, cleanInit = 0;
    announce.onEvent.AddListener([&] { ++event; });
    announce.onEventInit.AddListener([&] { ++eventInit; });
    announce.onClean.AddListener([&] { ++clean; });
    announce.onCleanInit.AddListener([&] { ++cleanInit; });
    object.SetActive(true);
    progress.levelIndex.Value(3);
    uiState.Value(3);
    EXPECT_EQ(event + clean, 0);  // before the save was loaded
    progress.dataLoaded.Rise();
    // Setting the state to 0 in between makes the next 3 a real change, so the announcer has
    // something to react to.
    uiState.Value(0);
    progress.levelIndex.Value(2);
    uiState.Value(3);
    EXPECT_EQ(event + clean, 0);  // not the event level
    progress.levelIndex.Value(3);
    uiState.Value(0);
    // No campaign is set yet, so the cleaning area alone must raise the clean events, once each.
    auto cleaning = std::make_shared<GameData::Area>();
    cleaning->stages.push_back(std::make_shared<GameData::Stage>());
    progress.clean.Value(cleaning);
    uiState.Value(3);
    EXPECT_EQ(clean, 1);
    EXPECT_EQ(cleanInit, 1);
    auto ev = std::make_shared<StoreEvent>();
    ev->FromEvent(Definition(1, "A", "01/12", "20/12", "Natal"));
    progress.storeEvent.Set(ev);
    uiState.Value(0);
    uiState.Value(3);
    EXPECT_EQ(event, 1);
    EXPECT_EQ(eventInit, 1);
    // The UI state and the counters are locals that end before the world does, so the announcer is
    // switched off while they still exist.
    object.SetActive(false);
}
