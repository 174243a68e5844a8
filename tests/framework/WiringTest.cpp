// Subscriptions that undo themselves, and the loud report of a missing wire.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "tests/support/MissingWires.h"

TEST(Subscriptions, ClearAndEndUndoEverySubscription) {
    IntVar value;
    SubscriberList<> event;
    int seen = 0;
    {
        // The inner block ends the holder's life while the variable and the event live on, so the
        // checks after it show what its destructor undid.
        Subscriptions subs;
        subs.Add(value.ValueSet, [&](int v) { seen += v; });
        subs.Add(event, [&] { seen += 100; });
        // With a null source nothing is subscribed. If the handler ever ran, seen would become -1.
        subs.AddIf(static_cast<IntVar*>(nullptr), &IntVar::ValueSet, [&](int) { seen = -1; });
        // Adds 2, and the raise after it adds 100, which makes 102.
        value.Value(2);
        event.Raise();
        EXPECT_EQ(seen, 102);
        subs.Clear();
        EXPECT_TRUE(subs.Empty());
        value.Value(3);
        event.Raise();
        EXPECT_EQ(seen, 102);
        // The holder can be used again after Clear. This subscription ends with the block;
        // otherwise the raise below would give 103.
        subs.Add(event, [&] { seen += 1; });
    }
    event.Raise();
    EXPECT_EQ(seen, 102);
    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(value.ValueSet.Empty());
}

// A one-shot listener drops its own subscription by hand; the holder's later Clear
// then removes nothing else, not even another subscriber of the same method.
struct OneShot {
    int calls = 0;
    SubscriberList<>* list = nullptr;
    void Fire() {
        ++calls;
        // A newly bound delegate equals the subscribed one, because both name the same object and
        // method.
        list->Unsubscribe(DelegateVoid::Bind<&OneShot::Fire>(this));
    }
};

TEST(Subscriptions, ADelegateKeepsItsIdentity) {
    SubscriberList<> event;
    OneShot once{0, &event}, other{0, &event};
    Subscriptions subs;
    subs.Add(event, DelegateVoid::Bind<&OneShot::Fire>(&once));
    // The lambda is subscribed directly and not through the holder, so Clear must leave it alone.
    // It is called by all three raises, while once is called only by the first.
    event.Subscribe(DelegateVoid([&other] { ++other.calls; }));
    event.Raise();
    event.Raise();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(other.calls, 2);
    subs.Clear();
    event.Raise();
    EXPECT_EQ(other.calls, 3);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(RequiredWires, NamesEachMissingFieldOnce) {
    nuvtest::ExpectMissingWires();
    engine::LogCapture log;
    int present = 0;
    // The count carries on from earlier reports, so only the difference is compared.
    const auto before = MissingWireCount();
    EXPECT_TRUE(RequireWires("Panel", {{"text", &present}}));
    // The check does not stop at the first null field: two are missing, so the count rises by 2
    // and each gets its own message.
    EXPECT_FALSE(
        RequireWires("Panel", {{"text", &present}, {"shot", nullptr}, {"button", nullptr}}));
    EXPECT_EQ(MissingWireCount() - before, 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing wire: Panel.shot"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing wire: Panel.button"));
}
