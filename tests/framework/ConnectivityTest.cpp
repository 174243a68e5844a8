// The connectivity monitor: the first five seconds, classes by round trip, unreachable networks,
// status changes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/InternetConnectivity.h"

namespace {

using Connection = InternetConnectivity::Connection;

// A probe whose result is fixed when it is made, so no network or real waiting is involved.
struct FakeProbe : engine::EchoProbe {
    bool done;
    bool answered;
    int ms;
    FakeProbe(bool d, bool a, int m) : done(d), answered(a), ms(m) {}
    bool IsDone() const override { return done; }
    bool Answered() const override { return answered; }
    int RoundTripMs() const override { return ms; }
};

// Replaces the monitor's probe and reachability hooks and steps time by hand. The factory reads
// the next* fields when a probe is made, so changing them affects later probes only, whereas
// reachable is read at each call of its hook.
class ConnectivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        InternetConnectivity::SetProbeFactory([this](const std::string& address) {
            probedAddresses.push_back(address);
            return std::make_unique<FakeProbe>(nextDone, nextAnswered, nextMs);
        });
        InternetConnectivity::SetReachability([this] { return reachable; });
    }
    // The hooks are static and capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override { InternetConnectivity::ResetHooks(); }

    // 5 s of waiting plus the frame that reads the probe, at 10 frames a second.
    void RunProbeCycle() { world.RunFrames(52); }

    // Each frame advances 0.1 seconds, so 50 frames make up the five-second wait.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    bool nextDone = true, nextAnswered = true, reachable = true;
    int nextMs = 20;
    std::vector<std::string> probedAddresses;
};

TEST_F(ConnectivityTest, OfflineAndUnsafeForTheFirstFiveSecondsThenOnline) {
    InternetConnectionVar var;
    auto& monitor = world.CreateObject("Net").AddComponent<InternetConnectivity>();
    monitor.connectionVar = &var;
    world.Frame();
    EXPECT_EQ(InternetConnectivity::Status(), Connection::Offline);
    // With the frame above this makes 46 frames, or 4.6 seconds, just short of the first result.
    world.RunFrames(45);
    EXPECT_FALSE(InternetConnectivity::Safe());
    RunProbeCycle();
    EXPECT_EQ(InternetConnectivity::Status(), Connection::Online);
    // Time is in seconds: the 20 ms round trip becomes 0.02.
    EXPECT_FLOAT_EQ(InternetConnectivity::Time(), 0.02f);
    EXPECT_TRUE(InternetConnectivity::Safe());
    EXPECT_EQ(var.Value(), Connection::Online);
    ASSERT_FALSE(probedAddresses.empty());
    EXPECT_EQ(probedAddresses.front(), InternetConnectivity::IP);
}

TEST_F(ConnectivityTest, ClassesByRoundTripAndUnansweredProbe) {
    struct Case {
        bool done, answered;
        int ms;
        Connection expected;
        float time;
    };
    // 200 ms is the first value classed as bad, 199 still being online. A probe that is unfinished
    // and one that finished unanswered both count as offline, with a time of 5 seconds.
    const std::vector<Case> cases = {
        {true, true, 199, Connection::Online, 0.199f},
        {true, true, 200, Connection::BadConnection, 0.2f},
        {false, false, 0, Connection::Offline, 5.0f},
        {true, false, 0, Connection::Offline, 5.0f},
    };
    world.CreateObject("Net").AddComponent<InternetConnectivity>();
    for (const auto& c : cases) {
        nextDone = c.done;
        nextAnswered = c.answered;
        nextMs = c.ms;
        RunProbeCycle();  // the probe made under the previous settings is read
        RunProbeCycle();
        EXPECT_EQ(InternetConnectivity::Status(), c.expected) << c.ms;
        EXPECT_FLOAT_EQ(InternetConnectivity::Time(), c.time) << c.ms;
    }
}

TEST_F(ConnectivityTest, UnreachableNetworkIsUnsafeWhateverTheStatus) {
    world.CreateObject("Net").AddComponent<InternetConnectivity>();
    RunProbeCycle();
    EXPECT_EQ(InternetConnectivity::Status(), Connection::Online);
    // No frame runs after this, so Safe has to ask the reachability hook itself and not rely on
    // the last status.
    reachable = false;
    EXPECT_FALSE(InternetConnectivity::Safe());
}

TEST_F(ConnectivityTest, StatusChangeOnlyOnRealChangesAndSecondMonitorRemovesItself) {
    std::vector<Connection> changes;
    DelegateGeneric<Connection> handler(&changes, nullptr,
                                        [&](const Connection& c) { changes.push_back(c); });
    InternetConnectivity::StatusChange += handler;
    world.CreateObject("Net").AddComponent<InternetConnectivity>();
    auto& second = world.CreateObject("Net2").AddComponent<InternetConnectivity>();
    (void)second;
    RunProbeCycle();
    RunProbeCycle();
    RunProbeCycle();
    // Three good probes give one entry: the step from Offline to Online counts, the repeated
    // Online results do not.
    EXPECT_EQ(changes, std::vector<Connection>{Connection::Online});
    // Only the component is removed. The object itself must still be found, or this line would
    // dereference null.
    EXPECT_EQ(world.FindObject("Net2")->GetComponent<InternetConnectivity>(), nullptr);
    // StatusChange is static, and the handler refers to the local vector, so it must be detached
    // before the test returns.
    InternetConnectivity::StatusChange -= handler;
}

}  // namespace
