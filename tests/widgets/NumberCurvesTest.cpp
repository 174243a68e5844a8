// FloatCA, ImageFillCA and IntCAText: where each starts, where it ends, and what a new
// value does while a run is going on or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetRig.h"
#include "framework/Invoker.h"
#include "widgets/NumberCurves.h"

namespace {

using engine::AnimationCurve;
using widgets_test::WidgetRig;

struct NumberCurvesTest : ::testing::Test, WidgetRig {};

// --- FloatCA ---

struct FloatCase {
    const char* name;
    bool resetIfInputIsLower;
    bool resetInInputSet;
    // Input values of two runs in a row; the second is set once the first has ended.
    float first, second;
    float startsAt;  // the output as the second run begins
};

TEST_F(NumberCurvesTest, FloatCaAnimatesFromThePreviousValueOrFromZeroOnReset) {
    // The rows separate the two flags. Going from 10 to 4 starts at 0 with resetIfInputIsLower and
    // at 10 without it; going from 10 to 14 ignores that flag, but resetInInputSet sends it back
    // to 0 even though the value rose.
    const FloatCase cases[] = {
        {"lower, reset if lower", true, false, 10, 4, 0},
        {"lower, no reset", false, false, 10, 4, 10},
        {"higher, reset if lower", true, false, 10, 14, 10},
        {"higher, reset on every set", false, true, 10, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the local rig, so both variables outlive the world whose component
        // points at them.
        FloatVar input, output;
        WidgetRig rig;
        auto& o = rig.Object("Number");
        auto& ca = o.AddComponent<UI::FloatCA>();
        ca.input = &input;
        ca.output = &output;
        ca.resetIfInputIsLower = c.resetIfInputIsLower;
        ca.resetInInputSet = c.resetInInputSet;
        o.SetActive(true);
        input.Value(c.first);
        rig.FramesUntil([&] { return !ca.IsPlaying(); });
        // Fatal on purpose: the start expected from the second run makes sense only if the first
        // one ended on its value.
        ASSERT_FLOAT_EQ(output.Value(), c.first);

        std::vector<float> seen;
        // Subscribed after the first run, so seen holds the second run's outputs alone, beginning
        // with whatever the setter writes at once.
        output.ValueSet += DelegateGeneric<float>([&](const float& v) { seen.push_back(v); });
        input.Value(c.second);
        rig.FramesUntil([&] { return !ca.IsPlaying(); });
        ASSERT_FALSE(seen.empty());
        // A reset shows 0 at once, before the first frame.
        EXPECT_FLOAT_EQ(seen.front(), c.startsAt);
        EXPECT_FLOAT_EQ(output.Value(), c.second);  // ends exactly on the value
        // The direction is judged from the first output, not from the first input: a reset turns
        // 10 to 4 into a climb from 0 to 4. The sort check then rules out any jump back along the
        // way.
        const bool rising = c.second > seen.front();
        EXPECT_TRUE(rising ? std::is_sorted(seen.begin(), seen.end())
                           : std::is_sorted(seen.rbegin(), seen.rend()));
        o.SetActive(false);  // stops listening before the variables go
    }
}

TEST_F(NumberCurvesTest, FloatCaKeepsARunningAnimationGoingTowardTheNewValue) {
    FloatVar input(0), output;
    auto& o = Object("Number");
    auto& ca = o.AddComponent<UI::FloatCA>();
    ca.input = &input;
    ca.output = &output;
    o.SetActive(true);
    // Lets a run started by the activation finish, so the next value begins a fresh one.
    Frames(20);
    input.Value(10);
    Frames(4);
    const float timeBefore = ca.time;
    input.Value(20);
    EXPECT_FLOAT_EQ(ca.time, timeBefore);  // not started again
    // The new start is the previous target, 10, and not the output reached partway. With diff = 20
    // - 10 the rest of the run covers 10 to 20 on the time already elapsed.
    EXPECT_FLOAT_EQ(ca.init, 10);
    EXPECT_FLOAT_EQ(ca.diff, 10);
    FramesUntil([&] { return !ca.IsPlaying(); });
    EXPECT_FLOAT_EQ(output.Value(), 20);
    o.SetActive(false);
    input.Value(3);  // no longer listening
    EXPECT_FALSE(ca.IsPlaying());
    // current still holds the last value received while active, so the 3 was not taken in.
    EXPECT_FLOAT_EQ(ca.current, 20);
}

// --- ImageFillCA ---

TEST_F(NumberCurvesTest, ImageFillCaPlaysLaterThroughTheInvokerAndEndsOnTheTarget) {
    FloatVar target(0.9f);
    auto& o = Object("Bar");
    auto& image = Picture(o, 0.25f);
    auto& ca = o.AddComponent<UI::ImageFillCA>();
    ca.image = &image;
    ca.current = 0.25f;
    ca.targetStatic = 0.5f;
    // Shorter than a whole number of frames: the last frame's value is short of the end.
    ca.curve = AnimationCurve::Linear(0, 0, 0.3f, 1);
    o.SetActive(true);
    ca.Play(1.0f);
    Frames(6);  // three quarters of a second
    EXPECT_FALSE(ca.IsPlaying());
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    // Two waits are needed: before the delayed start the component is already not playing, so the
    // second condition alone would hold too early.
    FramesUntil([&] { return ca.IsPlaying(); });
    FramesUntil([&] { return !ca.IsPlaying(); });
    EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);  // the static target

    ca.target = &target;  // a wired target wins
    ca.curve = AnimationCurve::Linear(0, 0, 1, 1);
    ca.Play();
    FramesUntil([&] { return !ca.IsPlaying(); });
    EXPECT_FLOAT_EQ(image.fillAmount, 0.9f);
    // The curve's value is clamped: an overshooting curve stops at the target.
    ca.curve = AnimationCurve::Linear(0, 0, 1, 3);
    // A run fills from current, so it is put back to 0 here. Unclamped, the curve's 3 would then
    // take the fill to 0.9 * 3 = 2.7.
    ca.current = 0;
    ca.Play();
    float most = 0;
    while (ca.IsPlaying()) {
        Frames(1);
        most = std::max(most, image.fillAmount);
    }
    EXPECT_FLOAT_EQ(most, 0.9f);
}

TEST_F(NumberCurvesTest, ImageFillCaDestroyedBeforeItsDelayedPlayIsNotCalled) {
    auto& o = Object("Bar");
    auto& image = Picture(o);
    auto& ca = o.AddComponent<UI::ImageFillCA>();
    ca.image = &image;
    o.SetActive(true);
    // The delay leaves a call pending in the invoker when the object is destroyed on the next
    // line. Ten frames, 1.25 seconds, go well past the time it was due.
    ca.Play(0.5f);
    o.Destroy();
    Frames(10);  // the sanitizer would catch a call on the freed component
    EXPECT_EQ(world.FindObject("Bar"), nullptr);
}

struct EnableCase {
    const char* name;
    bool playOnEnable, resetOnEnable;
    // With both flags set this is still the picture's old fill: the zero start appears with the
    // first frame of the run. Resetting without playing writes 0 during activation.
    float fillAtEnable;  // right after activation
    float fillAtEnd;
};

TEST_F(NumberCurvesTest, ImageFillCaOnActivation) {
    const EnableCase cases[] = {
        {"play from the picture's fill", true, false, 0.4f, 1.0f},
        {"play from zero", true, true, 0.4f, 1.0f},
        {"reset only", false, true, 0.0f, 0.0f},
        {"nothing", false, false, 0.4f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetRig rig;
        auto& o = rig.Object("Bar");
        auto& image = rig.Picture(o, 0.4f);
        auto& ca = o.AddComponent<UI::ImageFillCA>();
        ca.image = &image;
        ca.playOnEnable = c.playOnEnable;
        ca.resetOnEnable = c.resetOnEnable;
        o.SetActive(true);
        EXPECT_FLOAT_EQ(image.fillAmount, c.fillAtEnable);
        rig.Frames(1);
        if (c.playOnEnable) {
            // The first frame shows the curve's start: the starting fill.
            EXPECT_FLOAT_EQ(image.fillAmount, c.resetOnEnable ? 0.0f : 0.4f);
        }
        // The rows that do not play are already idle here, so their end fill is the one they had
        // after activation.
        rig.FramesUntil([&] { return !ca.IsPlaying(); });
        EXPECT_FLOAT_EQ(image.fillAmount, c.fillAtEnd);
    }
}

// --- IntCAText ---

struct CounterTest : NumberCurvesTest {
    IntVar number{0};
    // The order of these members matters: label and ca are both added to o. The label begins as a
    // dash, which std::stoi would reject, so a counter that never wrote its text cannot pass as a
    // number.
    engine::SceneObject& o = Object("Points");
    engine::ui::Label& label = Text(o, "-");
    UI::IntCAText& ca = o.AddComponent<UI::IntCAText>();

    CounterTest() {
        ca.text = &label;
        ca.number = &number;
    }
    // number is destroyed before the inherited world, so the counter is deactivated while the
    // variable it listens to still exists.
    ~CounterTest() override { o.SetActive(false); }
    // Steps until the count ends and returns the texts seen, one sample per frame with repeats in
    // a row dropped. The result is empty if nothing is playing, so a caller that reads front()
    // needs a count under way.
    std::vector<std::string> Run() {
        std::vector<std::string> shown;
        while (ca.IsPlaying()) {
            Frames(1);
            if (shown.empty() || shown.back() != label.text()) {
                shown.push_back(label.text());
            }
        }
        return shown;
    }
};

TEST_F(CounterTest, CountsUpFromThePreviousNumberOnActivation) {
    o.SetActive(true);
    Run();
    o.SetActive(false);
    number.Value(250);  // while the screen is away
    o.SetActive(true);
    const auto shown = Run();
    ASSERT_GT(shown.size(), 5u);
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "250");
    // Compared as numbers, since as strings "100" would sort before "20".
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return std::stoi(a) < std::stoi(b);
    }));
    // A change alone does not start a count.
    number.Value(260);
    Frames(20);
    EXPECT_EQ(label.text(), "250");
    // The next activation counts from where the last count ended.
    o.SetActive(false);
    number.Value(300);
    o.SetActive(true);
    const auto again = Run();
    // The start is 260 although the label still showed 250: the change made while idle was taken
    // in without being displayed. The 300 came while inactive, so activation found it as the new
    // target.
    EXPECT_EQ(again.front(), "260");
    EXPECT_EQ(again.back(), "300");
}

TEST_F(CounterTest, ALowerNumberWhileIdleShowsZeroUntilTheNextActivation) {
    number.Value(120);
    o.SetActive(true);
    Run();
    ASSERT_EQ(label.text(), "120");
    number.Value(80);
    // The zero is written inside the setter, before any frame, and the thirty frames that follow
    // show that no count begins by itself.
    EXPECT_EQ(label.text(), "0");
    Frames(30);
    EXPECT_EQ(label.text(), "0");
    o.SetActive(false);
    o.SetActive(true);
    const auto shown = Run();
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "80");
}

TEST_F(CounterTest, ALowerNumberDuringACountRestartsItFromZero) {
    number.Value(120);
    o.SetActive(true);
    Frames(4);
    const int before = std::stoi(label.text());
    // Guards the comparison below: a restart can only show a smaller number if the count had
    // already left zero.
    EXPECT_GT(before, 0);
    number.Value(80);
    const auto shown = Run();
    EXPECT_LT(std::stoi(shown.front()), before);
    EXPECT_EQ(shown.back(), "80");
    // A count still heading for 120 would pass 80 on its way.
    for (const auto& s : shown) {
        EXPECT_LE(std::stoi(s), 80) << s;
    }
}

TEST_F(CounterTest, TheSameNumberOnActivationRecountsOnlyWithResetOnEquals) {
    number.Value(40);
    o.SetActive(true);
    Run();
    o.SetActive(false);
    o.SetActive(true);
    // A count does run, from 40 to 40, so the label has a single text throughout.
    EXPECT_EQ(Run(), std::vector<std::string>{"40"});
    ca.resetOnEquals = true;
    o.SetActive(false);
    o.SetActive(true);
    const auto shown = Run();
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "40");
}

TEST_F(CounterTest, HalfwayValuesGoToTheEvenNeighbour) {
    struct Case {
        std::int32_t from, to;
        float f;
        const char* shown;
    };
    // Worked through: 0 to 5 at half is 2.5 and shows 2, 0 to 7 is 3.5 and shows 4. Fills of 1.5
    // and -1 are clamped to the ends. The row 3 to 4 shows that the sum is rounded: rounding the
    // step of 0.5 alone would give 3 + 0 = 3, not 4.
    const Case cases[] = {
        {0, 5, 0.5f, "2"},   {0, 7, 0.5f, "4"},   {0, 3, 0.5f, "2"},   {0, 1, 0.5f, "0"},
        {0, 9, 0.5f, "4"},   {0, 10, 0.26f, "3"}, {0, 10, 0.24f, "2"}, {0, 10, 1.5f, "10"},
        {0, 10, -1.0f, "0"}, {2, 3, 0.5f, "2"},   {3, 4, 0.5f, "4"},
    };
    for (const auto& c : cases) {
        ca.init = c.from;
        number.Value(c.to);
        ca.SetFill(c.f);
        EXPECT_EQ(label.text(), c.shown) << c.from << " to " << c.to << " at " << c.f;
        // current takes the whole target whatever the fill, so it is not the number on the label.
        EXPECT_EQ(ca.current, c.to);
    }
    EXPECT_EQ(UI::RoundHalfToEven(-0.5), 0);
    EXPECT_EQ(UI::RoundHalfToEven(-1.5), -2);
    EXPECT_EQ(UI::RoundHalfToEven(-2.5), -2);
    // Needs a double all the way: as a float this literal would become exactly 2.5 and round to 2.
    EXPECT_EQ(UI::RoundHalfToEven(2.5000001), 3);
}

}  // namespace
