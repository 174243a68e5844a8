// Animation state machines and the tween service, on the stepped clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/platform/Log.h"
#include "tests/support/Headless.h"

namespace {

using engine::Vector3;
using engine::anim::Animator;
using engine::anim::AnimatorCondition;
using engine::anim::AnimatorController;
using engine::anim::Tween;
using presentation_test::Headless;

// Checks state machines and tweens by stepping a headless scene and reading what reaches a node.
// ButtonLook builds the controller for the fixture's tests: a state holds a look and a length in
// seconds, and a transition with an empty source can be taken from any state. The fixture attaches
// it in SetUp, after which tests set parameters and step frames so that the animator acts on them.
// Frame counts assume 60 frames a second, so half a second is 30 frames. The tween and curve tests
// do without the controller.
std::shared_ptr<AnimatorController> ButtonLook() {
    auto c = std::make_shared<AnimatorController>();
    auto& normal = c->AddState("Normal", 0.2f);
    normal.scale = Vector3{1, 1, 1};
    normal.alpha = 1;
    auto& right = c->AddState("Right", 0.5f);
    right.color = engine::Color::FromHex(0x1FA463);
    right.ease = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto& wrong = c->AddState("Wrong", 0.5f);
    wrong.color = engine::Color::FromHex(0xE0453A);
    auto& ready = c->AddState("Ready", 0.1f);
    ready.alpha = 1;
    // Entering the state jumps to this alpha whatever the node had before, then moves to the value
    // above.
    ready.alphaFrom = 0.5f;
    auto& badges = c->AddState("Badges", 0);
    badges.scale = Vector3{2, 2, 1};
    c->AddTransition("", "Normal").WhenTrigger("Normal");
    c->AddTransition("", "Right").WhenTrigger("Right");
    c->AddTransition("", "Wrong").WhenTrigger("Wrong");
    // Unlike a trigger, a bool keeps its value after the transition, so the way back needs the
    // opposite condition.
    c->AddTransition("Normal", "Ready").WhenBool("Ready", true);
    c->AddTransition("Ready", "Normal").WhenBool("Ready", false);
    // Greater is strict: a Badge of 2 stays in Normal and 3 moves on.
    c->AddTransition("Normal", "Badges").WhenInt("Badge", AnimatorCondition::Mode::Greater, 2);
    c->AddTransition("Wrong", "Normal").AfterEnd();
    return c;
}

struct AnimFixture : ::testing::Test {
    // The members are initialised in the order they are declared, and each one below uses an
    // earlier one, so the order must stay.
    Headless h;
    engine::SceneObject& obj = h.Node("Answer", 100, 100, 400, 96);
    engine::ui::UINode& node = *obj.GetComponent<engine::ui::UINode>();
    Animator& animator = obj.AddComponent<Animator>();
    void SetUp() override { animator.SetController(ButtonLook()); }
};

TEST_F(AnimFixture, TriggersMoveBetweenStatesAndAreConsumed) {
    EXPECT_TRUE(animator.isRunning());
    EXPECT_EQ(animator.currentState(), "Normal");
    animator.SetTrigger("Right");
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Right");
    // Taking the transition uses the trigger up, so it does not fire a second time.
    EXPECT_FALSE(animator.GetTrigger("Right"));
    h.Frames(15);  // a linear half-second colour change, half way
    const auto mid = node.tint();
    // Half way between a starting red of 1 and the target's red. The change is spread over 30
    // frames, at most 1/30 each, so the tolerance allows for about one frame.
    EXPECT_NEAR(mid.r, (1.0f + engine::Color::FromHex(0x1FA463).r) / 2, 0.03f);
    // 45 frames are now well past the 30 the state lasts, so the colour must equal the target
    // exactly.
    h.Frames(30);
    EXPECT_EQ(presentation_test::ColorDistance(node.tint(), engine::Color::FromHex(0x1FA463)), 0);
    EXPECT_FALSE(animator.isAnimating());

    // An exit-time transition returns after the state has played.
    animator.SetTrigger(Animator::StringToHash("Wrong"));
    h.Frames(10);
    EXPECT_EQ(animator.currentState(), "Wrong");
    // The state lasts 30 frames: it was still playing after 10 and has ended by 50.
    h.Frames(40);
    EXPECT_EQ(animator.currentState(), "Normal");
}

TEST_F(AnimFixture, BoolsIntsAndPlay) {
    animator.SetBool("Ready", true);
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Ready");
    // The state lasts 0.1 s, or 6 frames, and one has passed: 0.5 + 0.5 / 6 is about 0.58.
    EXPECT_NEAR(node.alpha(), 0.5f + 0.5f * (1.0f / 6.0f), 0.1f);  // jumped to 0.5, moving to 1
    animator.SetBool("Ready", false);
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Normal");
    animator.SetInteger("Badge", 2);
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Normal");
    animator.SetInteger("Badge", 3);
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Badges");
    EXPECT_EQ(node.scale, (Vector3{2, 2, 1}));  // a zero-length state applies at once

    animator.Play("Wrong");
    // Play enters the state at once, with no frame and no transition from Badges.
    EXPECT_TRUE(animator.IsInState("Wrong"));
    EXPECT_TRUE(animator.HasState("Right"));
    EXPECT_FALSE(animator.HasState(1, "Right"));
    EXPECT_FALSE(animator.HasState("Missing"));
    engine::LogCapture log;
    // An unknown name is logged with the object's name, and the current state stays as it was.
    animator.Play("Missing");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No state Missing in object Answer"));
    EXPECT_TRUE(animator.IsInState("Wrong"));
}

TEST_F(AnimFixture, InactiveObjectIsNotRunningAndRestartsAtEntry) {
    animator.Play("Right");
    // No frame runs after this, so the trigger is still waiting when the object is switched off.
    animator.SetTrigger("Wrong");
    obj.SetActive(false);
    EXPECT_FALSE(animator.isRunning());
    obj.SetActive(true);
    EXPECT_TRUE(animator.isRunning());
    EXPECT_EQ(animator.currentState(), "Normal");
    EXPECT_FALSE(animator.GetTrigger("Wrong"));  // pending triggers are dropped
}

TEST(Tweens, MoveAfterADelayAlongTheCurveThenComplete) {
    Headless h;
    auto& node = *h.Node("Chip", 0, 0, 100, 100).GetComponent<engine::ui::UINode>();
    node.SetWorldPosition({100, 100, 0});
    int done = 0;
    // The one second is the length of the move and the half second the delay before it, so
    // movement starts after 30 frames and ends after 90.
    const auto id = Tween::MoveTo(node, {400, 700, 0}, 1.0f, 0.5f,
                                  engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++done; });
    h.Frames(30);  // the delay
    EXPECT_NEAR(node.worldPosition().x, 100, 0.01);
    EXPECT_NEAR(node.worldPosition().y, 100, 0.01);
    h.Frames(30);
    // Half of the 60 moving frames: 100 to 400 gives 250, and 100 to 700 gives 400. One frame
    // moves 5 and 10 units, so the tolerances would catch a delay that is a frame too long.
    EXPECT_NEAR(node.worldPosition().x, 250, 2);
    EXPECT_NEAR(node.worldPosition().y, 400, 4);
    EXPECT_TRUE(Tween::IsRunning(id));
    // One frame more than the 30 that remain, which leaves room for rounding in the summed time.
    h.Frames(31);
    EXPECT_NEAR(node.worldPosition().x, 400, 0.01);
    EXPECT_NEAR(node.worldPosition().y, 700, 0.01);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::IsRunning(id));

    // A new move replaces the running one; a destroyed target ends its tweens.
    Tween::MoveTo(node, {0, 0, 0}, 1.0f);
    Tween::MoveTo(node, {50, 50, 0}, 1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 1u);
    node.gameObject().Destroy();
    h.Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST(Curves, EaseInAndOutKeepTheirEnds) {
    const auto out = engine::AnimationCurve::EaseOut(0, 0, 1, 1);
    const auto in = engine::AnimationCurve::EaseIn(0, 0, 1, 1);
    // Both ends must be exact so that an eased move starts and finishes on its given values; the
    // curves differ from a straight line's 0.5 only in between.
    EXPECT_FLOAT_EQ(out.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(out.Evaluate(1), 1);
    EXPECT_GT(out.Evaluate(0.5f), 0.5f);  // fast first
    EXPECT_LT(in.Evaluate(0.5f), 0.5f);   // slow first
    EXPECT_FLOAT_EQ(out.Duration(), 1);
}

}  // namespace
