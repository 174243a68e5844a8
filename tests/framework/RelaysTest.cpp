// The relays: value changes, event lists, enable/disable events, comparisons and listeners.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "framework/DebugLogObj.h"
#include "framework/GenericEvent.h"
#include "framework/IntToString.h"
#include "framework/IntVarRelays.h"
#include "framework/ListSupport.h"
#include "framework/QueuedActionManager.h"
#include "framework/ValueChangeGeneric.h"

namespace {

// A holder tells its subscribers only when the new value differs from the held one. An absent
// optional counts as different from everything, itself included.
TEST(ValueChangeGeneric, EqualIsSilentAbsentNeverEqual) {
    ValueChangeGeneric<float> progress;
    int raised = 0;
    progress.ValueChange += DelegateGeneric<float>([&](const float&) { ++raised; });
    // The first 0.5 raises; the second equals the held value and is silent, so the count stays at
    // 1.
    progress = 0.5f;
    progress = 0.5f;
    EXPECT_EQ(raised, 1);

    ValueChangeGeneric<std::optional<std::string>> text;
    int textRaised = 0;
    text.ValueChange +=
        DelegateGeneric<std::optional<std::string>>([&](const auto&) { ++textRaised; });
    // Absent never equals absent, so both nullopt assignments raise. The first "a" raises too and
    // the second is silent: 1 + 1 + 1 + 0 = 3.
    text = std::nullopt;
    text = std::nullopt;
    text = std::string("a");
    text = std::string("a");
    EXPECT_EQ(textRaised, 3);
}

TEST(ValueChangeGeneric, TextStartsAbsentSoAFirstEmptyTextRaises) {
    std::vector<std::string> told;
    // Both holders below report into the same vector, which is why it is cleared before the second
    // one is followed.
    auto follow = [&](ValueChangeGeneric<std::string>& v) {
        v.ValueChange +=
            DelegateGeneric<std::string>([&](const std::string& t) { told.push_back(t); });
    };
    ValueChangeGeneric<std::string> fresh;
    follow(fresh);
    EXPECT_FALSE(fresh.HasValue());
    // Reading a holder without a value still gives empty text, so HasValue is what tells absent
    // from empty.
    EXPECT_EQ(fresh.Value(), "");
    // The first empty text turns absent into present and raises; the second equals it and does
    // not, which leaves one entry.
    fresh = std::string();
    fresh = std::string();
    EXPECT_TRUE(fresh.HasValue());
    EXPECT_EQ(told, (std::vector<std::string>{""}));

    // A holder made with a value, even the empty text, has one: equal stays silent.
    told.clear();
    ValueChangeGeneric<std::string> given{std::string()};
    follow(given);
    given = std::string();
    given = std::string("p.png");
    given = std::string("p.png");
    EXPECT_EQ(told, (std::vector<std::string>{"p.png"}));
}

TEST(GenericEventList, IndexIsClampedAndEmptyListDoesNothing) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    auto& obj = world.CreateObject("Events");
    std::vector<int> called;
    auto& list = obj.AddComponent<GenericEventList>();
    list.SetCurrentIndex(2);  // empty: nothing
    // Each listener captures i by value and so keeps its own number; a reference would refer to a
    // loop variable that is gone when the event is called.
    for (int i = 0; i < 4; ++i) {
        auto& e = obj.CreateChild("E" + std::to_string(i)).AddComponent<GenericEvent>();
        e.sceneEvent.AddListener([&called, i] { called.push_back(i); });
        // The list keeps plain pointers to components that live on the child objects.
        list.genericEvents.push_back(&e);
    }
    // Setting the index calls that event at once. With four events the range is 0 to 3, so -3
    // becomes 0, 99 becomes 3 and 1 is used as it is.
    list.SetCurrentIndex(-3);
    list.SetCurrentIndex(99);
    list.SetCurrentIndex(1);
    EXPECT_EQ(called, (std::vector<int>{0, 3, 1}));
}

TEST(GenericEvent, EnableAndDisableEvents) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    auto& obj = world.CreateObject("E");
    // The object is inactive before the component is added, so enabling waits until both listeners
    // are attached and "on" is not missed.
    obj.SetActive(false);
    auto& e = obj.AddComponent<GenericEvent>();
    std::vector<std::string> log;
    e.sceneEventOnEnable.AddListener([&] { log.push_back("on"); });
    e.sceneEventOnDisable.AddListener([&] { log.push_back("off"); });
    obj.SetActive(true);
    obj.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
}

TEST(IntComparison, AllThreeEventsInOrderWithDynamicOperands) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    auto& cmp = world.CreateObject("C").AddComponent<IntComparison>();
    std::vector<std::string> log;
    cmp.onEquals.AddListener(
        [&](const bool& v) { log.push_back(std::string("eq:") + (v ? "1" : "0")); });
    cmp.onGreater.AddListener(
        [&](const bool& v) { log.push_back(std::string("gt:") + (v ? "1" : "0")); });
    cmp.onLesser.AddListener(
        [&](const bool& v) { log.push_back(std::string("lt:") + (v ? "1" : "0")); });
    cmp.aStatic = 7;
    cmp.bStatic = 7;
    // One Compare raises all three events in a fixed order, equals, greater, lesser, and passes
    // each whether its relation holds. For 7 and 7 only the first gets true.
    cmp.Compare();
    EXPECT_EQ(log, (std::vector<std::string>{"eq:1", "gt:0", "lt:0"}));
    IntVar b(9);
    // Once set, the dynamic operand takes the place of bStatic. The comparison is now 7 with 9,
    // although bStatic still holds 7.
    cmp.bDynamic = &b;
    log.clear();
    cmp.Compare();
    EXPECT_EQ(log, (std::vector<std::string>{"eq:0", "gt:0", "lt:1"}));
}

TEST(IntVarListener, SetOnEveryAssignmentChangeOnlyOnChangeUntilDestroyed) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    IntVar var(3);
    auto& obj = world.CreateObject("L");
    // Kept inactive until intVar and both listeners are in place, because the listener already
    // reports when it wakes.
    obj.SetActive(false);
    auto& listener = obj.AddComponent<IntVarListener>();
    listener.intVar = &var;
    std::vector<std::string> log;
    listener.onSetValue.AddListener(
        [&](const int& v) { log.push_back("set:" + std::to_string(v)); });
    listener.onChangeValue.AddListener(
        [&](const int& v) { log.push_back("change:" + std::to_string(v)); });
    // Waking passes on the value already stored, which gives the first "set:3" before anything is
    // assigned.
    obj.SetActive(true);  // created (awake) now
    // Assigning the equal 3 raises only the set event, the second "set:3". The 4 differs, so
    // change comes first and set follows.
    var = 3;
    var = 4;
    obj.SetActive(false);
    var = 5;  // still listening while inactive
    obj.Destroy();
    // A frame is run after Destroy so that the listener is gone before 6 is assigned; nothing for
    // 6 may appear in the log.
    world.Frame();
    var = 6;
    EXPECT_EQ(log, (std::vector<std::string>{"set:3", "set:3", "change:4", "set:4", "change:5",
                                             "set:5"}));
}

TEST(DebugLogObj, WritesAtEachLevel) {
    // The capture is made before the first write, so that it is there to collect all three
    // messages.
    engine::LogCapture log;
    DebugLogObj obj;
    obj.Log("one");
    obj.LogWarning("two");
    obj.LogError("three");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "one"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "two"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "three"));
}

TEST(IntToString, ReusesOneBufferAndKeepsLaterPositions) {
    IntToString f(6);
    // The buffer is six characters wide, and the four digits are followed by two spaces.
    EXPECT_EQ(f.ToString(1234), "1234  ");
    // Only the positions the new number needs are written. After "1234  ", writing 0 replaces the
    // first character and leaves "0234  ".
    const char* buffer = f.ToString(0).data();
    EXPECT_EQ(f.ToString(0), "0234  ");
    // The same address comes back each time, so text kept from an earlier call shows the latest
    // number.
    EXPECT_EQ(f.ToString(987654).data(), buffer);
    EXPECT_EQ(f.ToString(987654), "987654");
}

TEST(QueuedActionManager, OneActionAtATimeInOrder) {
    QueuedActionManager manager;
    std::vector<std::intptr_t> started;
    // Keeps each release delegate, so the test decides when an action ends.
    std::vector<DelegateVoid> releases;
    auto onReady = DelegateGeneric<std::intptr_t, DelegateVoid>(
        [&](const std::intptr_t& data, const DelegateVoid& release) {
            started.push_back(data);
            releases.push_back(release);
        });
    // Nothing is running, so the first action starts inside this call; 2 and 3 wait for a release.
    manager.Queue(1, onReady);
    manager.Queue(2, onReady);
    manager.Queue(3, onReady);
    EXPECT_EQ(started, (std::vector<std::intptr_t>{1}));
    // Releasing the running action starts the next one within the same call.
    releases[0]();
    EXPECT_EQ(started, (std::vector<std::intptr_t>{1, 2}));
    releases[0]();  // a second release of the first action starts nothing
    EXPECT_EQ(started.size(), 2u);
    releases[1]();
    EXPECT_EQ(started, (std::vector<std::intptr_t>{1, 2, 3}));
    releases[2]();
    EXPECT_TRUE(manager.queue.empty());
}

TEST(ListSupport, ShuffleIsAPermutationAndBackToBackShufflesDiffer) {
    // With no element or just one there is nothing to exchange, and the list must come back
    // unchanged.
    std::vector<int> empty, one{7};
    ListSupport::Shuffle(empty);
    ListSupport::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> base(32);
    for (int i = 0; i < 32; ++i) {
        base[static_cast<std::size_t>(i)] = i;
    }
    auto a = base, b = base;
    ListSupport::Shuffle(a);
    ListSupport::Shuffle(b);  // same clock tick: must still give another order
    EXPECT_NE(a, b);
    // Sorting gives back 0 to 31 only if the shuffle neither lost nor repeated a value.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);
}

}  // namespace
