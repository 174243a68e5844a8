// The curve family's clock: when the curve is evaluated, applied, ended and stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetRig.h"
#include "widgets/CurveAnimation.h"

namespace {

using engine::AnimationCurve;
using widgets_test::STEP;
using widgets_test::WidgetRig;

// Records what the base hands to a target, and the order of the end calls.
class ProbeCurve final : public UI::CurveAnimation {
public:
    std::vector<float> applied;
    std::vector<std::string> calls;

    ProbeCurve() {
        OnComplete = DelegateGeneric<float>(
            [this](const float& last) { calls.push_back("complete " + std::to_string(last)); });
        OnCompleteEvent.AddListener([this] { calls.push_back("event"); });
    }

protected:
    void Apply(float value) override { applied.push_back(value); }
};

struct CurveTest : ::testing::Test, WidgetRig {
    ProbeCurve& Probe() {
        auto& o = Object("Probe");
        auto& p = o.AddComponent<ProbeCurve>();
        o.SetActive(true);
        return p;
    }
};

TEST_F(CurveTest, SingleKeyCurveEndsOnTheSecondFrameAfterTwoEvaluations) {
    auto& p = Probe();
    p.curve.keys = {{0, 0.7f, 0, 0}};
    p.Play();
    Frames(1);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.applied, std::vector<float>{0.7f});
    EXPECT_TRUE(p.calls.empty());
    Frames(1);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FLOAT_EQ(p.time, STEP);    // the second evaluation was past the end
    EXPECT_EQ(p.applied.size(), 1u);  // the ending frame applies through OnComplete only
    EXPECT_EQ(p.calls, (std::vector<std::string>{"complete " + std::to_string(0.7f), "event"}));
    Frames(5);
    EXPECT_EQ(p.calls.size(), 2u);  // once
}

TEST_F(CurveTest, LinearSecondIsEvaluatedFromZeroToTheFirstTimePastTheEnd) {
    auto& p = Probe();
    p.curve = AnimationCurve::Linear(0, 0, 1, 2);
    p.Play();
    const int frames = FramesUntil([&] { return !p.IsPlaying(); });
    // 0, 1/8, ..., 1 applied; 1 + 1/8 ends it.
    EXPECT_EQ(frames, 10);
    ASSERT_EQ(p.applied.size(), 9u);
    for (std::size_t i = 0; i < p.applied.size(); ++i) {
        EXPECT_FLOAT_EQ(p.applied[i], 2.0f * STEP * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(p.calls.front(), "complete " + std::to_string(2.0f));
}

TEST_F(CurveTest, SharedCurveWinsAndIsTakenWhenPlayStarts) {
    AnimationCurveVar shared(AnimationCurve::Linear(0, 10, 1, 10));
    auto& p = Probe();
    p.curveObj = &shared;
    p.Play();
    shared.Value(AnimationCurve::Linear(0, -1, 1, -1));  // a later edit waits for the next Play
    Frames(2);
    EXPECT_EQ(p.applied, (std::vector<float>{10, 10}));
    p.curveObj = nullptr;
    p.curve = AnimationCurve::Linear(0, 3, 1, 3);
    p.Play();
    EXPECT_FLOAT_EQ(p.time, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(p.applied.back(), 3);
}

TEST_F(CurveTest, StopKeepsTheLastAppliedValueAndRaisesNothing) {
    auto& p = Probe();
    p.curve = AnimationCurve::Linear(0, 0, 1, 1);
    p.Play();
    Frames(3);
    p.Stop();
    Frames(20);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.applied.size(), 3u);
    EXPECT_FLOAT_EQ(p.applied.back(), 2 * STEP);
    EXPECT_TRUE(p.calls.empty());
}

TEST_F(CurveTest, AnInactiveObjectHoldsTheCurveWhereItIs) {
    auto& p = Probe();
    p.curve = AnimationCurve::Linear(0, 0, 1, 1);
    p.Play();
    Frames(2);
    p.gameObject().SetActive(false);
    Frames(20);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.applied.size(), 2u);
    p.gameObject().SetActive(true);
    FramesUntil([&] { return !p.IsPlaying(); });
    EXPECT_EQ(p.applied.size(), 9u);  // it goes on from where it was, not from the start
}

}  // namespace
