// The invoker: delayed and repeating calls on game time, cancelling, calls scheduled from calls.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/Invoker.h"

namespace {

class InvokerTest : public ::testing::Test {
protected:
    // Each frame is a fixed sixtieth of a second, so the tests can state waiting times as frame
    // counts: 60 frames are one second.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(1.0 / 60.0)};
    std::vector<std::uint64_t> callFrames;
    int owner = 0;
    Invokable f{&owner, nullptr, [this] { callFrames.push_back(world.clock().frameCount()); }};
};

TEST_F(InvokerTest, OneCallAboutOneSecondLaterThenDone) {
    auto item = Invoker::Delayed(f, 1, 1, UpdateMode::Normal);
    world.RunFrames(120);
    ASSERT_EQ(callFrames.size(), 1u);
    // One second is 60 frames. The two extra frames leave room for rounding and for the frame in
    // which the item starts to count.
    EXPECT_GE(callFrames[0], 60u);
    EXPECT_LE(callFrames[0], 62u);
    EXPECT_TRUE(item->done);
    EXPECT_TRUE(Invoker::Instance().invokeList.empty());
}

TEST_F(InvokerTest, ZeroDelayRunsInThisFramesPassAndZeroRepeatsMeansOnce) {
    auto item = Invoker::Delayed(f, 0, 0, UpdateMode::Normal);
    EXPECT_TRUE(callFrames.empty());  // nothing is called at scheduling time
    world.Frame();
    EXPECT_EQ(callFrames, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(item->done);
}

TEST_F(InvokerTest, RepeatsHalfASecondApart) {
    auto item = Invoker::Delayed(f, 0.5f, 3, UpdateMode::Normal);
    world.RunFrames(200);
    ASSERT_EQ(callFrames.size(), 3u);
    // Half a second is 30 frames. The gaps between calls are checked, not the frame of the first
    // call, with one frame of tolerance for rounding.
    EXPECT_NEAR(static_cast<double>(callFrames[1] - callFrames[0]), 30.0, 1.0);
    EXPECT_NEAR(static_cast<double>(callFrames[2] - callFrames[1]), 30.0, 1.0);
    EXPECT_TRUE(item->done);
}

TEST_F(InvokerTest, EndlessUntilCancelledAndCancelledIsNotDone) {
    auto item = Invoker::Delayed(f, 1, -1, UpdateMode::Normal);
    // 185 frames are a little over three seconds: calls fall near frames 60, 120 and 180, and the
    // fourth is not due before about 240.
    world.RunFrames(185);
    EXPECT_EQ(callFrames.size(), 3u);
    item->Cancel();
    world.RunFrames(120);
    EXPECT_EQ(callFrames.size(), 3u);
    // An item becomes done by using up its calls. Cancelling removes it but leaves the flag false,
    // so the two ends can be told apart.
    EXPECT_FALSE(item->done);
    EXPECT_TRUE(Invoker::Instance().invokeList.empty());
}

TEST_F(InvokerTest, CancelByFunctionSparesPendingItemsCancelByItemDoesNot) {
    // A new item is pending until a pass takes it up as active. Cancelling by function looks at
    // active items, cancelling by item reaches pending ones too.
    auto first = Invoker::Delayed(f, 0, 1, UpdateMode::Normal);
    Invoker::Cancel(f);  // still pending: unaffected
    world.Frame();
    EXPECT_EQ(callFrames.size(), 1u);
    auto second = Invoker::Delayed(f, 0, 1, UpdateMode::Normal);
    Invoker::Cancel(second);
    world.Frame();
    EXPECT_EQ(callFrames.size(), 1u);
    EXPECT_FALSE(second->done);

    // The long delay keeps the item in the list, and the one frame after it turns it from pending
    // to active.
    auto active = Invoker::Delayed(f, 10, 1, UpdateMode::Normal);
    world.Frame();
    Invoker::Cancel(f);  // now active: cancelled
    world.Frame();
    EXPECT_TRUE(Invoker::Instance().invokeList.empty());
}

TEST_F(InvokerTest, CallScheduledFromACallWaitsForTheNextPass) {
    int owner2 = 0;
    // Adding 1000 marks the inner call, so 1002 below reads as the inner call in frame 2.
    Invokable inner{&owner2, nullptr,
                    [this] { callFrames.push_back(1000 + world.clock().frameCount()); }};
    Invokable outer{&owner, nullptr, [&] {
                        callFrames.push_back(world.clock().frameCount());
                        Invoker::Delayed(inner, 0, 1, UpdateMode::Normal);
                    }};
    Invoker::Delayed(outer, 0, 1, UpdateMode::Normal);
    world.Frame();
    EXPECT_EQ(callFrames, std::vector<std::uint64_t>{1});
    world.Frame();
    EXPECT_EQ(callFrames, (std::vector<std::uint64_t>{1, 1002}));
}

TEST_F(InvokerTest, UnscaledModeIgnoresTimeScaleAndEmptyFunctionKeepsSchedule) {
    // Scaled time stands still from here on, while unscaled time still reaches half a second after
    // 30 of the 60 frames.
    world.clock().setTimeScale(0);
    Invoker::Delayed(f, 0.5f, 1, UpdateMode::UnescaledTime);
    auto scaled = Invoker::Delayed(f, 0.5f, 1, UpdateMode::Normal);
    // There is nothing to call, but the item is counted down and becomes done like any other.
    auto empty = Invoker::Delayed(Invokable(), 0.1f, 1, UpdateMode::UnescaledTime);
    world.RunFrames(60);
    EXPECT_EQ(callFrames.size(), 1u);
    EXPECT_FALSE(scaled->done);
    EXPECT_TRUE(empty->done);
}

TEST_F(InvokerTest, DestroyedInstanceIsReplacedAndLosesItsCalls) {
    Invoker::Delayed(f, 1, 1, UpdateMode::Normal);
    // The waiting one-second call goes with the instance. The next use of Invoker creates a new
    // one with an empty list.
    Invoker::Instance().gameObject().Destroy();
    world.Frame();
    Invoker::Delayed(f, 0, 1, UpdateMode::Normal);
    // 120 frames would be enough for the old call as well, so a count of one shows that it is
    // lost.
    world.RunFrames(120);
    EXPECT_EQ(callFrames.size(), 1u);
    EXPECT_EQ(Invoker::Instance().gameObject().name(), "_Invoker");
}

}  // namespace
