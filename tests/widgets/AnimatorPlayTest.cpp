// StringVarToAnimatorPlay: a state named in a StringVar is played one frame later; an
// inactive state machine is retried for a few frames; an unknown state is reported.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetRig.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "widgets/StringVarToAnimatorPlay.h"

namespace {

using widgets_test::WidgetRig;

struct AnimatorPlayTest : ::testing::Test, WidgetRig {
    engine::LogCapture log;
    StringVar request;
    engine::SceneObject& badge = Object("Badge");
    engine::anim::Animator& animator = badge.AddComponent<engine::anim::Animator>();
    engine::SceneObject& driver = Object("Driver");
    UI::StringVarToAnimatorPlay& play = driver.AddComponent<UI::StringVarToAnimatorPlay>();

    AnimatorPlayTest() {
        auto controller = std::make_shared<engine::anim::AnimatorController>();
        controller->AddState("Idle");
        controller->AddState("Pop");
        controller->AddState("Shine");
        animator.SetController(controller);
        play.animationToPlay = &request;
        play.animator = &animator;
    }
    ~AnimatorPlayTest() override {
        if (auto* d = world.FindObject("Driver")) {
            d->SetActive(false);
        }
    }
    void Start(bool machineActive = true) {
        badge.SetActive(machineActive);
        driver.SetActive(true);
        Frames(1);
    }
};

TEST_F(AnimatorPlayTest, PlaysTheNamedStateOneFrameLater) {
    Start();
    ASSERT_EQ(animator.currentState(), "Idle");
    InFrame([&] { request.Value("Pop"); });
    EXPECT_EQ(animator.currentState(), "Idle");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Pop");
    EXPECT_TRUE(play.lastAnim.empty());
    EXPECT_EQ(play.tries, 0);
    // Every assignment counts, the same name again included.
    Frames(30);
    animator.Play("Idle");
    InFrame([&] { request.Value("Pop"); });
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Pop");
    request.Value("");  // ignored
    Frames(3);
    EXPECT_EQ(animator.currentState(), "Pop");
}

TEST_F(AnimatorPlayTest, TheStateOfActivationIsAssignedAndPlayed) {
    play.onEnableAnimation = "Shine";
    Start();
    EXPECT_EQ(request.Value(), "Shine");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Shine");
}

TEST_F(AnimatorPlayTest, AMachineThatStaysInactiveIsGivenUpSilently) {
    Start(false);
    request.Value("Pop");
    Frames(30);
    EXPECT_TRUE(play.lastAnim.empty());
    EXPECT_EQ(play.tries, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    badge.SetActive(true);
    Frames(5);
    EXPECT_NE(animator.currentState(), "Pop");  // the request is gone
}

TEST_F(AnimatorPlayTest, SixRequestsForTheSameStateWhileInactiveGiveUp) {
    Start(false);
    for (int i = 0; i < 6; ++i) {
        request.Value("Pop");
    }
    // Five repeats are counted; one more drops the name.
    EXPECT_EQ(play.tries, 5);
    request.Value("Pop");
    EXPECT_TRUE(play.lastAnim.empty());
    EXPECT_EQ(play.tries, 0);
    // The retries still waiting give up the same way, without a word.
    Frames(100);
    EXPECT_TRUE(play.lastAnim.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AnimatorPlayTest, AMachineSwitchedOnWithinTheRetriesPlays) {
    Start(false);
    request.Value("Pop");
    Frames(4);  // two retries
    badge.SetActive(true);
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Pop");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AnimatorPlayTest, AnUnknownStateIsReportedOnce) {
    Start();
    request.Value("Dance");
    Frames(20);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No state Dance in object Badge"));
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorPlayTest, InactiveOrDestroyedItStopsListeningAndNeverCallsBack) {
    Start();
    driver.SetActive(false);
    request.Value("Pop");
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Idle");
    driver.SetActive(true);
    request.Value("Pop");
    driver.Destroy();  // a request still waiting for its frame
    Frames(3);         // the sanitizer would catch a call on the freed component
    EXPECT_EQ(world.FindObject("Driver"), nullptr);
}

}  // namespace
