// The frame skipper: calls a number of frames later, from inside a pass, cancelling, its order
// after the invoker.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/FrameSkipper.h"
#include "framework/Invoker.h"

namespace {

// Runs a given function once, from inside the update pass, so that tests can schedule calls at
// that point of a frame.
struct Updater : engine::Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) {
            // The function is moved out and the member cleared before the call. A callback may
            // then set onUpdate again without destroying the function that is running.
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
};

class FrameSkipperTest : public ::testing::Test {
protected:
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    std::vector<std::uint64_t> calls;
    // Records the frame number of the call. The first Frame() counts as 1.
    void Mark() { calls.push_back(world.clock().frameCount()); }
};

TEST_F(FrameSkipperTest, ZeroFramesCallsNowAndReturnsNone) {
    // With zero frames the call happens inside Skip itself, so there is no item to cancel and null
    // is returned.
    auto iten = FrameSkipper::Skip([this] { Mark(); }, 0);
    EXPECT_EQ(iten, nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FrameSkipperTest, OneFrameFromAnUpdateRunsInTheNextFramesPass) {
    auto& u = world.CreateObject("U").AddComponent<Updater>();
    world.Frame();  // Start
    // The pass of frame 2 comes after the updates and counts 1 down to 0; the pass of frame 3
    // makes the call.
    u.onUpdate = [this] { FrameSkipper::Skip([this] { Mark(); }, 1); };
    world.Frame();  // frame 2: scheduled during updates
    EXPECT_TRUE(calls.empty());
    world.Frame();
    EXPECT_EQ(calls, std::vector<std::uint64_t>{3});
}

TEST_F(FrameSkipperTest, SkipFromInsideAPassWaitsOneMorePass) {
    // The inner item is added during pass 2 and not counted there. Pass 3 takes it from 2 to 1,
    // pass 4 to 0, and pass 5 calls it.
    FrameSkipper::Skip([this] { FrameSkipper::Skip([this] { Mark(); }, 2); }, 1);
    world.Frame();  // 1 -> 0
    world.Frame();  // outer runs in pass 2, schedules inner
    world.RunFrames(2);
    EXPECT_TRUE(calls.empty());
    world.Frame();
    EXPECT_EQ(calls, std::vector<std::uint64_t>{5});
}

TEST_F(FrameSkipperTest, CancelRemovesAtOnceAndCancellingTwiceIsHarmless) {
    auto iten = FrameSkipper::Skip([this] { Mark(); }, 1);
    iten->Cancel();
    // The item is already cancelled and the next call passes null; both have to do nothing.
    FrameSkipper::Cancel(iten);
    FrameSkipper::Cancel(nullptr);
    world.RunFrames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(FrameSkipper::Instance().invokeList.empty());
}

TEST_F(FrameSkipperTest, CancelOfAnotherItemFromACallbackDuringThePass) {
    // Declared first because the second callback captures it by reference and reads it during the
    // pass.
    std::shared_ptr<FrameSkipper::Iten> victim;
    victim = FrameSkipper::Skip([this] { Mark(); }, 1);
    // Both items are due in the same pass, so the victim is removed while the list is being
    // walked, just before its own turn.
    FrameSkipper::Skip([&] { victim->Cancel(); }, 1);  // walked first (last to first)
    world.RunFrames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(FrameSkipper::Instance().invokeList.empty());
}

TEST_F(FrameSkipperTest, InvokerPassRunsBeforeFrameSkipperPass) {
    std::vector<std::string> order;
    int owner = 0;
    Invoker::Delayed(Invokable(&owner, nullptr, [&] { order.push_back("invoker"); }), 0, 1,
                     UpdateMode::Normal);
    auto first = FrameSkipper::Skip([&] { order.push_back("skipper"); }, 1);
    world.Frame();
    world.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"invoker", "skipper"}));
}

}  // namespace
