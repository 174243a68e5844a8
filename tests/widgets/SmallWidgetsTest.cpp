// The small widgets of the progress screens and the avatar editor, on a stepped world
// with plain UI nodes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "widgets/ContentSizeCalc.h"
#include "widgets/CorrentLevelsInPoints.h"
#include "widgets/UIAnimatedImageButton.h"
#include "widgets/UIAnimatorControl.h"

namespace {

using engine::SceneObject;
using engine::ui::UINode;

struct Rig {
    // Time advances an eighth of a second per Frame and does not depend on the real clock, so
    // frame counts in the tests are exact.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.125)};

    // Adds an active child with a UI node at the given x inside its parent. The height is fixed at
    // 40, since the tests vary only horizontal layout.
    SceneObject& Node(SceneObject& parent, const std::string& name, float x, float width) {
        SceneObject& o = parent.CreateChild(name);
        auto& node = o.AddComponent<UINode>();
        node.anchoredPosition = {x, 0};
        node.sizeDelta = {width, 40};
        return o;
    }
    SceneObject& Root(const std::string& name) {
        SceneObject& o = world.CreateObject(name);
        o.AddComponent<UINode>().sizeDelta = {10, 40};
        return o;
    }
    void Frames(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            world.Frame();
        }
    }
};

// Serves both the button tests, which read Select, and the control tests, which read Show. The
// single state has no transitions because the tests look at the parameters and not at any motion.
std::shared_ptr<engine::anim::AnimatorController> ShowController() {
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->AddParameter("Show", engine::anim::ParameterType::Bool);
    c->AddParameter("Select", engine::anim::ParameterType::Bool);
    c->AddState("Hidden");
    return c;
}

// ---- ContentSizeCalc ----

TEST(ContentSizeCalcTest, WidthReachesOneAndAHalfWidthsPastTheRightMostActiveNode) {
    Rig rig;
    SceneObject& strip = rig.Root("Strip");
    rig.Node(strip, "A", 0, 50);
    rig.Node(strip, "B", 100, 50);
    SceneObject& c = rig.Node(strip, "C", 200, 50);
    // Inactive objects and everything under them do not count.
    SceneObject& off = rig.Node(strip, "Off", 900, 50);
    // Active in its own right, but under an inactive parent. Counting it would push the width past
    // 950.
    rig.Node(off, "Inside", 950, 50);
    off.SetActive(false);
    auto* node = strip.GetComponent<UINode>();
    // An offset on both axes, so the checks can tell that x is pulled to 0 while y is left alone.
    node->anchoredPosition = {123, 77};
    const float y = node->worldPosition().y;
    auto& calc = strip.AddComponent<UI::ContentSizeCalc>();
    calc.Calculate();
    // C is the right-most node that counts: 200 + 1.5 * 50 = 275.
    EXPECT_FLOAT_EQ(node->size().x, 275);
    EXPECT_FLOAT_EQ(node->size().y, 40) << "the height is kept";
    EXPECT_FLOAT_EQ(node->worldPosition().x, 0);
    EXPECT_FLOAT_EQ(node->worldPosition().y, y) << "the strip keeps its height on the page";

    // All depths count; on equal positions the first in hierarchy order wins.
    rig.Node(c, "Deeper", 300, 20);
    rig.Node(strip, "Later", 300, 100);
    calc.Calculate();
    // 300 + 1.5 * 20 = 330. Deeper is measured by its own anchored x, without the 200 of its
    // parent C, and it ties with Later. Had Later won, the width would be 300 + 150 = 450.
    EXPECT_FLOAT_EQ(node->size().x, 330);
}

TEST(ContentSizeCalcTest, PivotAgainstTheParentFollowsWidthAndNodeCount) {
    struct Case {
        int children;
        float parentWidth;
        float pivot;
    };
    // Nodes counted are the children plus the strip itself.
    const Case cases[] = {
        {2, 1000, UI::ContentSizeCalc::PIVOT_ODD},   // 3 nodes
        {3, 1000, UI::ContentSizeCalc::PIVOT_EVEN},  // 4 nodes
        {2, 100, 0.0f},                              // wider than the parent
        {3, 225, 0.0f},                              // exactly as wide: 150 + 75
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.children);
        Rig rig;
        SceneObject& parent = rig.Root("Row");
        parent.GetComponent<UINode>()->sizeDelta = {k.parentWidth, 100};
        SceneObject& strip = rig.Node(parent, "Strip", 40, 10);
        for (int i = 0; i < k.children; ++i) {
            rig.Node(strip, "N" + std::to_string(i), 75.0f * static_cast<float>(i), 50);
        }
        auto* node = strip.GetComponent<UINode>();
        // Calculate replaces x. The unusual 0.25 in y shows that the vertical pivot is carried
        // over.
        node->pivot = {0.5f, 0.25f};
        auto& calc = strip.AddComponent<UI::ContentSizeCalc>();
        // The first test leaves this field unset; the pivot choice checked here needs a parent
        // width to compare with.
        calc.parent = parent.GetComponent<UINode>();
        calc.Calculate();
        EXPECT_FLOAT_EQ(node->pivot.x, k.pivot);
        EXPECT_FLOAT_EQ(node->pivot.y, 0.25f);
        EXPECT_FLOAT_EQ(node->worldPosition().x, 0);
    }
}

TEST(ContentSizeCalcTest, NothingActiveBelowLeavesTheStripAlone) {
    Rig rig;
    SceneObject& strip = rig.Root("Strip");
    rig.Node(strip, "Hidden", 500, 50).SetActive(false);
    auto* node = strip.GetComponent<UINode>();
    node->anchoredPosition = {60, 30};
    strip.AddComponent<UI::ContentSizeCalc>().Calculate();
    // The strip does not count as its own right-most node: with nothing active below it, both the
    // width and the offset keep their old values.
    EXPECT_FLOAT_EQ(node->size().x, 10);
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, 60);
}

// ---- CorrentLevelsInPoints ----

TEST(CorrentLevelsInPointsTest, DotsUpToTheCurrentLevelAreOnAndDotsPastTheLevelsHidden) {
    struct Case {
        int total, current;
        std::vector<int> want;  // per dot: 1 on, 0 off, -1 hidden
    };
    // currentLevel counts from zero: with 3 levels at 1, dots 0 and 1 are on, dot 2 is off and the
    // last two are hidden. At -1 no dot is on. With no levels every dot is hidden, even those up
    // to the current level.
    const Case cases[] = {
        {3, 1, {1, 1, 0, -1, -1}},    {5, 4, {1, 1, 1, 1, 1}},
        {2, 0, {1, 0, -1, -1, -1}},   {4, -1, {0, 0, 0, 0, -1}},  // before the first level
        {0, 2, {-1, -1, -1, -1, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.total << " levels, at " << k.current);
        Rig rig;
        IntVar total{k.total}, current{k.current};
        SceneObject& row = rig.Root("Dots");
        // Inactive during wiring, so the activation below is what sets the dots; the results are
        // read without running a frame.
        row.SetActive(false);
        auto& dots = row.AddComponent<UI::CorrentLevelsInPoints>();
        dots.totalLevels = &total;
        dots.currentLevel = &current;
        for (int i = 0; i < 5; ++i) {
            auto& toggle =
                rig.Node(row, "D" + std::to_string(i), 0, 10).AddComponent<engine::ui::Toggle>();
            // Alternating states and a hidden dot 3 mean the widget has to write both settings on
            // each dot. Skipping either would leave a wrong one in some row, for instance dot 3
            // staying hidden with 5 levels.
            toggle.SetIsOnWithoutNotify(i % 2 == 0);  // a stale look from earlier
            if (i == 3) {
                toggle.gameObject().SetActive(false);
            }
            dots.toggles.push_back(&toggle);
        }
        row.SetActive(true);
        for (std::size_t i = 0; i < dots.toggles.size(); ++i) {
            const engine::ui::Toggle& t = *dots.toggles[i];
            // Folds visibility and state into one number; the toggle's state is ignored once the
            // dot is hidden.
            const int got = t.gameObject().activeSelf() ? (t.isOn() ? 1 : 0) : -1;
            EXPECT_EQ(got, k.want[i]) << "dot " << i;
        }
    }
}

// ---- UIAnimatedImageButton ----

TEST(UIAnimatedImageButtonTest, ConfigureClickAndSelect) {
    Rig rig;
    SceneObject& o = rig.Root("Button");
    auto& animator = o.AddComponent<engine::anim::Animator>();
    animator.SetController(ShowController());
    auto& image = rig.Node(o, "Icon", 0, 40).AddComponent<engine::ui::Image>();
    auto& button = o.AddComponent<UI::UIAnimatedImageButton>();
    button.animator = &animator;
    button.image = &image;
    EXPECT_EQ(button.CallbackDataPointer(), 0);
    button.OnClick();  // no callback yet: only the look changes
    EXPECT_TRUE(animator.GetBool("Select"));

    std::vector<std::pair<std::intptr_t, bool>> clicks;
    // Stores the handle and the selection as they are at the moment of the call, which is what the
    // order check below needs.
    UI::UIAnimatedImageButton::ClickCallback record([&clicks](const UI::UIAnimatedImageButton& b) {
        clicks.emplace_back(b.CallbackDataPointer(), b.selected());
    });
    // An empty image is enough, because the test compares the pointer and not the pixels.
    auto picture = std::make_shared<engine::render::Picture>(engine::render::Image{});
    button.Configure(picture, record, 42);
    EXPECT_FALSE(animator.GetBool("Select")) << "a new picture starts deselected";
    EXPECT_EQ(image.sprite, picture);
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(button.CallbackDataPointer(), 42);
    button.OnClick();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(std::intptr_t{42}, true)) << "selected before the call";

    // A colour keeps the selection and takes the new callback and handle.
    button.Configure(engine::Color::FromHex(0xFF0000), record, 7);
    // Still selected from the click above; configuring with a picture would have cleared it.
    EXPECT_TRUE(animator.GetBool("Select"));
    EXPECT_EQ(image.color, engine::Color::FromHex(0xFF0000));
    EXPECT_EQ(image.sprite, picture);
    EXPECT_EQ(button.CallbackDataPointer(), 7);

    // No picture: the image is not drawn, rather than drawn as a plain box.
    button.Configure(nullptr, UI::UIAnimatedImageButton::ClickCallback(), 0);
    EXPECT_FALSE(image.enabled());
    button.OnClick();
    // The empty callback replaced the recording one, so this click adds no entry.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST(UIAnimatedImageButtonTest, WorksWithoutAnAnimator) {
    Rig rig;
    // Neither an animator nor an image is assigned, so Configure, OnClick and SetSelected all run
    // with both pointers unset. The selection is therefore kept by the button itself and not read
    // back from the animator.
    auto& button = rig.Root("Button").AddComponent<UI::UIAnimatedImageButton>();
    int calls = 0;
    button.Configure(engine::Color::White(),
                     UI::UIAnimatedImageButton::ClickCallback(
                         [&calls](const UI::UIAnimatedImageButton&) { ++calls; }),
                     3);
    button.OnClick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(button.selected());
    button.SetSelected(false);
    EXPECT_FALSE(button.selected());
}

// ---- UIAnimatorControl ----

struct AnimatorRig : Rig {
    SceneObject& look = Root("Look");
    engine::anim::Animator& animator = look.AddComponent<engine::anim::Animator>();
    UI::UIAnimatorControl& control = Root("Control").AddComponent<UI::UIAnimatorControl>();

    AnimatorRig() {
        control.animator = &animator;
        Frames(1);
    }
};

TEST(UIAnimatorControlTest, ARunningStateMachineTakesTheRequestAtOnce) {
    AnimatorRig rig;
    rig.animator.SetController(ShowController());
    rig.control.Show(true);
    EXPECT_TRUE(rig.animator.GetBool("Show"));
    // The parameter was written inside Show with no frame run, so nothing remains to be retried.
    EXPECT_FALSE(rig.control.pending());
    rig.control.Show(false);
    EXPECT_FALSE(rig.animator.GetBool("Show"));
}

TEST(UIAnimatorControlTest, AnActiveObjectIsTriedAgainEveryTwoFramesUntilItRuns) {
    AnimatorRig rig;
    rig.animator.SetEnabled(false);  // the object is active, its state machine is not
    rig.animator.SetController(ShowController());
    rig.control.Show(true);
    EXPECT_TRUE(rig.control.pending());
    rig.Frames(6);
    EXPECT_TRUE(rig.control.pending()) << "keeps trying while the object stays active";
    EXPECT_FALSE(rig.animator.GetBool("Show"));
    rig.animator.SetEnabled(true);
    // One frame more than the retry interval covers the longest wait, whatever point of it the
    // last six frames ended on.
    rig.Frames(UI::UIAnimatorControl::RETRY_FRAMES + 1);  // the next try, wherever in its wait
    EXPECT_FALSE(rig.control.pending());
    EXPECT_TRUE(rig.animator.GetBool("Show"));
}

TEST(UIAnimatorControlTest, OnlyTheLatestRequestIsKept) {
    AnimatorRig rig;
    rig.animator.SetEnabled(false);
    rig.animator.SetController(ShowController());
    rig.control.Show(true);
    // A single frame leaves the first request partway through its wait when the second one
    // arrives.
    rig.Frames(1);
    rig.control.Show(false);
    rig.animator.SetEnabled(true);
    rig.Frames(4);
    // False is also the parameter's default, so what this catches is the earlier true being
    // delivered after the later false.
    EXPECT_FALSE(rig.animator.GetBool("Show")) << "an older request must not land last";
}

TEST(UIAnimatorControlTest, AnInactiveObjectDropsTheRequest) {
    AnimatorRig rig;
    rig.animator.SetController(ShowController());
    rig.look.SetActive(false);
    rig.control.Show(true);
    // With the look inactive the request is dropped inside Show and not held until the object
    // returns.
    EXPECT_FALSE(rig.control.pending());
    // A pending request goes too once the object goes inactive.
    rig.look.SetActive(true);
    rig.animator.SetEnabled(false);
    rig.control.Show(true);
    ASSERT_TRUE(rig.control.pending());
    rig.look.SetActive(false);
    rig.Frames(UI::UIAnimatorControl::RETRY_FRAMES + 1);
    EXPECT_FALSE(rig.control.pending());
    // Both obstacles are removed again, so a request that had survived would now reach the
    // animator within these frames.
    rig.look.SetActive(true);
    rig.animator.SetEnabled(true);
    rig.Frames(4);
    EXPECT_FALSE(rig.animator.GetBool("Show"));
}

TEST(UIAnimatorControlTest, ADestroyedControlLeavesNoRetryBehind) {
    AnimatorRig rig;
    rig.animator.SetEnabled(false);
    rig.control.Show(true);
    // The control reference in the rig must not be used after this; the test goes on with the
    // animator alone.
    rig.control.gameObject().Destroy();
    rig.Frames(6);  // under ASan, a retry into the freed control would fail here
    // The animator is now able to accept a request, so a retry that was still alive would show up
    // as Show being true.
    rig.animator.SetEnabled(true);
    rig.animator.SetController(ShowController());
    rig.Frames(2);
    EXPECT_FALSE(rig.animator.GetBool("Show"));
}

}  // namespace
