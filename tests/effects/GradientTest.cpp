// Four-corner gradients: the record, its variable, and the two drawers (UI rectangle
// and world quad) cycling and cross-fading on the stepped clock.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "effects/BackgroundEffect.h"
#include "effects/UIVertexColorGradient.h"
#include "effects/VertexColorGradient.h"
#include "effects/VertexColorGradientSet.h"
#include "engine/core/SceneObject.h"
#include "engine/render/World2D.h"
#include "engine/ui/UINode.h"

namespace {

using effects_test::Ramp;
using effects_test::Rig;
using effects_test::Solid;
using effects_test::STEP;
using engine::Color;

// Pins down how corner gradients are evaluated, published and drawn by stepping a headless program
// and reading back colours, times and queue lengths. A published gradient goes from the shared
// variable through its event into a drawer's queue, and leaves the queue once its fade is over.
// Ramp corners turn the red channel into a readout of the cycle time, while solid corners keep
// time out of the result. Drawers are wired on an inactive object that is activated last, because
// enabling is when they subscribe.
const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1},
    BLACK{0, 0, 0, 1};

// The argument order is the corner order the drawers use: down the left side, then up the right.
// The trailing empty braces leave the colour cache empty until the first Evaluate.
VertexColorGradient Corners(Color topLeft, Color bottomLeft, Color bottomRight, Color topRight) {
    return {{Solid(topLeft), Solid(bottomLeft), Solid(bottomRight), Solid(topRight)}, {}};
}
VertexColorGradient AllCorners(Color c) {
    return Corners(c, c, c, c);
}
VertexColorGradient RampCorners() {
    return {{Ramp(), Ramp(), Ramp(), Ramp()}, {}};
}

TEST(VertexColorGradientRecord, EvaluateKeepsOneCachedColourPerCorner) {
    VertexColorGradient g;
    EXPECT_FALSE(g.Valid());
    EXPECT_TRUE(g.Evaluate(0.5f).empty());

    // Two corners are enough for a valid record; four is what the drawers are given, not a rule of
    // the record.
    g.vertex = {Ramp(), Solid(RED)};
    EXPECT_TRUE(g.Valid());
    auto& first = g.Evaluate(0.25f);
    EXPECT_EQ(&first, &g.colors);  // the record's own cache, not a copy
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0].r, 0.25f);
    EXPECT_EQ(first[1], RED);

    // A corner more: the cache is made again at the new size.
    g.vertex.push_back(Solid(BLUE));
    // `first` refers to the cache itself, so this call changes what it shows; a caller that needs
    // the earlier colours has to copy them.
    ASSERT_EQ(g.Evaluate(0.75f).size(), 3u);
    EXPECT_FLOAT_EQ(g.colors[0].r, 0.75f);
    EXPECT_EQ(g.colors[2], BLUE);
}

TEST(VertexColorGradientRecord, EvaluateLerpBlendsCornersAllThreeHave) {
    // The blend factor is clamped to 0..1, so -1 gives pure red and 3 pure black. Between the ends
    // it is linear: 0.25 of the way from red 1 to red 0 leaves 0.75.
    struct Case {
        float t;
        float expectedRed;
    } cases[] = {{-1, 1}, {0, 1}, {0.25f, 0.75f}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        VertexColorGradient a = AllCorners(RED);
        VertexColorGradient b = Corners(BLACK, BLACK, BLACK, BLACK);
        b.vertex.resize(3);  // b has a corner fewer
        // Green occurs in neither gradient, so a slot that is still green was not written.
        std::vector<Color> out(4, GREEN);
        VertexColorGradient::EvaluateLerp(a, b, c.t, 0, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)].r, c.expectedRed) << "t " << c.t;
        }
        EXPECT_EQ(out[3], GREEN) << "a corner b lacks is left alone";
    }
    // Fewer output slots than corners: only those are written.
    VertexColorGradient a = AllCorners(RED), b = AllCorners(BLUE);
    std::vector<Color> one(1, GREEN);
    // The output's size bounds the loop too; writing four corners into one slot would run past the
    // vector's end.
    VertexColorGradient::EvaluateLerp(a, b, 1, 0, one);
    EXPECT_EQ(one, std::vector<Color>{BLUE});
}

TEST(VertexColorGradientVariable, EverySetIsAnEventEvenTheSameValue) {
    VertexColorGradientVar var;
    int sets = 0;
    // Counting only four-corner values makes the total prove that the handler got the published
    // gradient, not just a call.
    var.ValueSet += Delegate<VertexColorGradient>(
        [&](const VertexColorGradient& g) { sets += g.vertex.size() == 4 ? 1 : 0; });
    var.Value(AllCorners(RED));
    var.Value(AllCorners(RED));
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(var.Value().vertex.size(), 4u);
}

TEST(VertexColorGradientSetTest, PublishesWhenEnabledOrAsked) {
    VertexColorGradientVar var;
    Rig rig;
    int sets = 0;
    var.ValueSet += Delegate<VertexColorGradient>([&](const VertexColorGradient&) { ++sets; });

    // The object stays inactive until its fields are set, so that enabling publishes the finished
    // gradient to a variable already wired.
    engine::SceneObject& o = rig.program.world().CreateObject("Setter");
    o.SetActive(false);
    auto& setter = o.AddComponent<VertexColorGradientSet>();
    setter.vertexColorGradientVar = &var;
    setter.vertexColorGradient = AllCorners(BLUE);
    setter.setOnEnable = true;
    o.SetActive(true);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(var.Value().vertex, AllCorners(BLUE).vertex);
    setter.Set();
    EXPECT_EQ(sets, 2);

    // With the flag off, switching the object off and on adds nothing to the count of 2.
    setter.setOnEnable = false;
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(sets, 2);
}

// Assets outlive the scene that is wired to them: the variable is made first.
struct GradientAsset {
    VertexColorGradientVar var;
};

// The order of the bases matters: they are constructed left to right and destroyed in reverse, so
// the variable exists before the scene and is still there when the scene's drawer goes.
struct UIGradientRig : GradientAsset, Rig {
    explicit UIGradientRig(VertexColorGradient initial, bool applyOnEnable = false) {
        engine::SceneObject& o = canvasObject->CreateChild("Background");
        o.SetActive(false);
        o.AddComponent<engine::ui::UINode>().Stretch();
        drawer = &o.AddComponent<UIVertexColorGradient>();
        drawer->gradient = std::move(initial);
        drawer->vertexColorGradientVar = &var;
        drawer->applyOnEnable = applyOnEnable;
        o.SetActive(true);
    }
    // Not owned: the component belongs to the scene object.
    UIVertexColorGradient* drawer = nullptr;
};

TEST(UIVertexColorGradientTest, DrawsEachCornerInItsColour) {
    UIGradientRig rig(Corners(RED, GREEN, BLUE, WHITE));
    rig.Frames(3);
    const auto shot = rig.Shot();
    using presentation_test::ColorDistance;
    // The samples lie two pixels in from the corners of the 720 by 1280 surface, so 717 is 719 - 2
    // and 1277 is 1279 - 2; y grows downwards.
    EXPECT_LE(ColorDistance(shot.ColorAt(2, 2), RED), 8);
    EXPECT_LE(ColorDistance(shot.ColorAt(2, 1277), GREEN), 8);
    EXPECT_LE(ColorDistance(shot.ColorAt(717, 1277), BLUE), 8);
    EXPECT_LE(ColorDistance(shot.ColorAt(717, 2), WHITE), 8);
    // Blended in between, not one flat triangle colour.
    const Color mid = shot.ColorAt(360, 640);
    // The centre has red and blue near 0.5 whichever diagonal splits the quad: red with blue gives
    // (0.5, 0, 0.5), green with white (0.5, 1, 0.5). A flat red or blue would fail one of the two
    // checks.
    EXPECT_GT(mid.r, 0.2f);
    EXPECT_GT(mid.b, 0.2f);
}

TEST(UIVertexColorGradientTest, CyclesOnceEveryTwoSecondsWorkingOnEverySecondFrame) {
    UIGradientRig rig(RampCorners());
    rig.Frames(1);
    EXPECT_TRUE(rig.drawer->colors.empty()) << "the first frame is a skipped one";
    EXPECT_EQ(rig.drawer->time, 0);
    rig.Frames(1);
    // A worked frame adds a single STEP although two frames have passed, which is why the cycle
    // takes two seconds: 64 frames are 32 steps of 1/64, or 0.5.
    EXPECT_FLOAT_EQ(rig.drawer->time, STEP);
    // One second: half the cycle.
    rig.Frames(effects_test::FRAMES_PER_SECOND - 2);
    EXPECT_NEAR(rig.drawer->time, 0.5f, 1e-4f);
    EXPECT_NEAR(rig.drawer->colors[0].r, 0.5f - STEP, 1e-3f);  // drawn before the step
    rig.Frames(effects_test::FRAMES_PER_SECOND);
    // Adding 0.5 before the modulo accepts a time just under 1 as well as one just over 0, since
    // both are the start of the cycle.
    EXPECT_NEAR(std::fmod(rig.drawer->time + 0.5f, 1.0f), 0.5f, 1e-3f) << "back to the start";
    // The counter includes the skipped frames, so it reads 128 after 1 + 1 + 62 + 64.
    EXPECT_EQ(rig.drawer->frame, 2 * effects_test::FRAMES_PER_SECOND);
}

TEST(UIVertexColorGradientTest, FadeLastsHalfASecondAndQueuedTwiceFadesTwice) {
    UIGradientRig rig(AllCorners(RED));
    rig.Frames(4);
    rig.var.Value(AllCorners(BLUE));
    ASSERT_EQ(rig.drawer->gradientQueue.size(), 1u);
    const int frames = rig.FramesUntil([&] { return rig.drawer->gradientQueue.empty(); });
    EXPECT_NEAR(frames, effects_test::FRAMES_PER_SECOND / 2, 2);
    // Two frames are sure to include a worked one, so the colours are redrawn after the fade has
    // ended.
    rig.Frames(2);
    EXPECT_EQ(rig.drawer->colors[0], BLUE);

    // Two publications while a fade runs: one fade after the other.
    rig.var.Value(AllCorners(GREEN));
    rig.Frames(8);
    // Eight of about 32 frames in, the fade is near a quarter, so green and blue are both present.
    ASSERT_GT(rig.drawer->timeTransition, 0);
    const Color midway = rig.drawer->colors[0];
    EXPECT_GT(midway.g, 0);
    EXPECT_GT(midway.b, 0);
    rig.var.Value(AllCorners(GREEN));
    // The gradient being faded in stays in the queue until its fade is done, and an equal one
    // behind it is not merged, hence 2.
    EXPECT_EQ(rig.drawer->gradientQueue.size(), 2u);
    const int first = rig.FramesUntil([&] { return rig.drawer->gradientQueue.size() == 1; });
    const int second = rig.FramesUntil([&] { return rig.drawer->gradientQueue.empty(); });
    // The 8 frames already run belong to the first fade and are added back.
    EXPECT_NEAR(first + 8, effects_test::FRAMES_PER_SECOND / 2, 2);
    EXPECT_NEAR(second, effects_test::FRAMES_PER_SECOND / 2, 2);
    rig.Frames(2);
    EXPECT_EQ(rig.drawer->colors[0], GREEN);
}

TEST(UIVertexColorGradientTest, WithoutCornerGradientsItNeverDrawsNorFades) {
    UIGradientRig rig(VertexColorGradient{});
    rig.var.Value(AllCorners(BLUE));
    // 200 frames would cover several fades of about 32, so the entry is held back and not merely
    // slow. Even the frame counter stays at 0.
    rig.Frames(200);
    EXPECT_EQ(rig.drawer->gradientQueue.size(), 1u);
    EXPECT_EQ(rig.drawer->frame, 0);
    EXPECT_EQ(rig.drawer->mesh().vertexCount(), 0);
    EXPECT_GT(presentation_test::ColorDistance(rig.Shot().ColorAt(360, 640), BLUE), 8);
}

TEST(UIVertexColorGradientTest, ListensOnlyWhileEnabledAndMayQueueTheCurrentValue) {
    VertexColorGradientVar var;
    var.Value(AllCorners(GREEN));
    Rig rig;
    engine::SceneObject& o = rig.canvasObject->CreateChild("Background");
    o.SetActive(false);
    o.AddComponent<engine::ui::UINode>().Stretch();
    auto& drawer = o.AddComponent<UIVertexColorGradient>();
    drawer.gradient = AllCorners(RED);
    drawer.vertexColorGradientVar = &var;
    drawer.applyOnEnable = true;
    o.SetActive(true);
    ASSERT_EQ(drawer.gradientQueue.size(), 1u);
    EXPECT_EQ(drawer.gradientQueue.front().vertex, AllCorners(GREEN).vertex);

    // Disabling unsubscribes but keeps what is queued: blue, published meanwhile, is not added and
    // green stays.
    o.SetActive(false);
    var.Value(AllCorners(BLUE));
    EXPECT_EQ(drawer.gradientQueue.size(), 1u);
    EXPECT_EQ(var.ValueSet.Count(), 0u);
    o.SetActive(true);  // queues the current value again, and listens
    var.Value(AllCorners(WHITE));
    // Green from the first enable, blue from the second and white from the event make 3; no frame
    // runs in this test, so nothing is drained. One listener shows that enabling again did not
    // subscribe twice.
    EXPECT_EQ(drawer.gradientQueue.size(), 3u);
    EXPECT_EQ(var.ValueSet.Count(), 1u);
}

struct BackgroundRig : GradientAsset, Rig {
    explicit BackgroundRig(VertexColorGradient initial) {
        engine::SceneObject& o = program.world().CreateObject("Backdrop");
        o.SetActive(false);
        // The mesh is a unit quad, so this scale makes it 720 by 1280, reaching 360 and 640 to
        // either side of the centre.
        o.AddComponent<engine::render::WorldNode>().scale = {720, 1280, 1};
        mesh = &o.AddComponent<engine::render::WorldMesh>();
        effect = &o.AddComponent<BackgroundEffect>();
        effect->gradient = std::move(initial);
        effect->vertexColorGradientVar = &var;
        o.SetActive(true);
    }
    engine::render::WorldMesh* mesh = nullptr;
    BackgroundEffect* effect = nullptr;
};

TEST(BackgroundEffectTest, BuildsAUnitQuadWithCornerZeroAtTheTopLeft) {
    BackgroundRig rig(Corners(RED, GREEN, BLUE, WHITE));
    rig.Frames(1);
    using V = engine::Vector3;
    EXPECT_EQ(
        rig.mesh->vertices,
        (std::vector<V>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}));
    // Both triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(rig.mesh->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(rig.mesh->colors, (std::vector<Color>{RED, GREEN, BLUE, WHITE}));
}

TEST(BackgroundEffectTest, CyclesOnceASecondAndFadesInHalfOne) {
    BackgroundRig rig(RampCorners());
    rig.Frames(effects_test::FRAMES_PER_SECOND / 4);
    // This drawer works on each frame, unlike the UI one: 16 steps of 1/64 make 0.25. The colours
    // lag one step behind the time because they are written before it advances.
    EXPECT_NEAR(rig.effect->time, 0.25f, 1e-4f);
    EXPECT_NEAR(rig.mesh->colors[2].r, 0.25f - STEP, 1e-3f);
    rig.Frames(effects_test::FRAMES_PER_SECOND);
    EXPECT_NEAR(rig.effect->time, 0.25f, 1e-3f) << "a whole cycle later";

    // Both are queued before a frame runs, so blue has to fade in completely before red begins.
    rig.var.Value(AllCorners(BLUE));
    rig.var.Value(AllCorners(RED));
    const int first = rig.FramesUntil([&] { return rig.effect->gradientQueue.size() == 1; });
    const int second = rig.FramesUntil([&] { return rig.effect->gradientQueue.empty(); });
    EXPECT_NEAR(first, effects_test::FRAMES_PER_SECOND / 2, 2);
    EXPECT_NEAR(second, effects_test::FRAMES_PER_SECOND / 2, 2);
    rig.Frames(1);
    EXPECT_EQ(rig.mesh->colors, (std::vector<Color>(4, RED)));

    rig.effect->gameObject().SetActive(false);
    rig.var.Value(AllCorners(GREEN));
    EXPECT_TRUE(rig.effect->gradientQueue.empty()) << "not listening while inactive";
}

TEST(BackgroundEffectTest, FadesInAGradientWhenItStartedWithNone) {
    BackgroundRig rig(VertexColorGradient{});
    rig.Frames(2);
    EXPECT_TRUE(rig.mesh->colors.empty());  // drawn white
    rig.var.Value(AllCorners(BLUE));
    // FramesUntil gives -1 if the queue never empties, so a positive result means the fade ran
    // without a gradient to start from; the UI drawer would have kept it waiting.
    EXPECT_GT(rig.FramesUntil([&] { return rig.effect->gradientQueue.empty(); }), 0);
    rig.Frames(1);
    EXPECT_EQ(rig.mesh->colors, (std::vector<Color>(4, BLUE)));
}

}  // namespace
