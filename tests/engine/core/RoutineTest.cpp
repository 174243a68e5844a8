// Routines (coroutines): waits on seconds, frames and conditions, nesting, stopping, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"

using engine::World;

namespace {

// Runs coroutines on a World with a fixed time step and checks in which frame each of them
// resumes. Routines are started and stopped through a component, so Host is an empty one that
// gives them an owner. StartRoutine runs the body up to its first wait; the rest runs inside
// Frame. The routines hold their logs and counters by reference, so these must live as long as the
// routine can still resume.
struct Host : engine::Component {};

engine::Routine WaitSecondsThenMark(std::vector<std::string>& log, double s) {
    log.push_back("begin");
    co_await engine::WaitSeconds{s};
    log.push_back("after seconds");
}

engine::Routine Child(std::vector<std::string>& log) {
    co_await engine::WaitFrames{2};
    log.push_back("child done");
}

engine::Routine Parent(std::vector<std::string>& log) {
    // Awaiting another routine runs it to its end before the parent goes on.
    co_await Child(log);
    log.push_back("parent resumed");
}

engine::Routine Failing() {
    co_await engine::WaitFrames{1};
    // Thrown after a wait, so it comes out inside a frame, where the caller of StartRoutine cannot
    // catch it.
    throw std::runtime_error("routine failed");
}

engine::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::WaitFrames{1};
    }
}

TEST(Routines, RunToFirstWaitThenResumeOnScaledSeconds) {
    // Steps of 0.25 s make one second last four frames: 0.75 s after three is still too early.
    World world(std::make_unique<engine::SteppedTimeSource>(0.25));
    auto& host = world.CreateObject("H").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartRoutine(WaitSecondsThenMark(log, 1.0));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    world.RunFrames(3);
    EXPECT_EQ(log.size(), 1u);
    world.Frame();
    EXPECT_EQ(log.back(), "after seconds");
}

TEST(Routines, ParentWaitsForChildAndConditionWaits) {
    World world(std::make_unique<engine::SteppedTimeSource>());
    auto& host = world.CreateObject("H").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartRoutine(Parent(log));
    world.Frame();
    EXPECT_TRUE(log.empty());
    world.Frame();
    // The child's two frames end here, and the parent resumes in that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"child done", "parent resumed"}));

    bool flag = false;
    int resumed = 0;
    // The lambda captures nothing and takes references as parameters on purpose. The lambda object
    // is gone after this statement, while parameters are kept with the suspended coroutine.
    host.StartRoutine([](bool& f, int& r) -> engine::Routine {
        co_await engine::WaitUntil{[&f] { return f; }};
        ++r;
    }(flag, resumed));
    world.RunFrames(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    world.Frame();
    EXPECT_EQ(resumed, 1);
}

TEST(Routines, StopWithDeactivationAndStopRoutine) {
    World world(std::make_unique<engine::SteppedTimeSource>());
    auto& obj = world.CreateObject("H");
    auto& host = obj.AddComponent<Host>();
    int ticks = 0;
    host.StartRoutine(Forever(ticks));
    world.RunFrames(3);
    // One tick when started and one in each of three frames.
    EXPECT_EQ(ticks, 4);
    obj.SetActive(false);
    world.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    obj.SetActive(true);
    int other = 0;
    const auto id = host.StartRoutine(Forever(other));
    world.Frame();
    host.StopRoutine(id);
    world.RunFrames(3);
    // One tick when started and one in the single frame before the stop.
    EXPECT_EQ(other, 2);
}

TEST(Routines, FailureReachesErrorHandler) {
    World world(std::make_unique<engine::SteppedTimeSource>());
    std::string failure;
    world.SetErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            failure = ex.what();
        }
    });
    auto& host = world.CreateObject("H").AddComponent<Host>();
    host.StartRoutine(Failing());
    world.RunFrames(2);
    EXPECT_EQ(failure, "routine failed");
}

}  // namespace
