// Motions: constant turns, texture scrolling, tilt parallax, moving to a target, and
// animator parameters set through the retrying helper.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "effects/AnimationGotoTarget.h"
#include "effects/AnimatorExt.h"
#include "effects/MoveLovalAcc.h"
#include "effects/Rotators.h"
#include "effects/SharedMaterialOffset.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/UINode.h"

namespace {

using effects_test::FRAMES_PER_SECOND;
using effects_test::Rig;
using engine::SceneObject;
using engine::Vector3;
// Checks components that move, turn or scroll things, and the helper that passes parameters to an
// animator, by comparing node and texture values after a known number of frames. A frame is
// exactly 1/64 s, so rates, delays and smoothing factors turn into frame counts that can be worked
// out by hand. The components write to the nodes, pictures or animators they are wired to, and the
// tests read the results there. Where start-up depends on the fields, the object is kept inactive
// until they are set.
const engine::Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1};

TEST(SimpleRotateTest, TurnsInThePlaneByTheZRateAndMirroredParentsTurnItBack) {
    struct Case {
        Space space;
        bool mirroredParent;
        float expected;  // degrees after a second at 90 a second
    } cases[] = {{Space::Self, false, 90},
                 {Space::World, false, 90},
                 {Space::Self, true, 90},
                 {Space::World, true, -90}};
    // A negative x scale on the parent reverses the sense of a turn on screen. A world-space turn
    // makes up for that by going to -90 locally, while a self-space turn stays at 90. The node's
    // own scale is left alone in all four cases.
    for (const Case& c : cases) {
        Rig rig;
        SceneObject& parent = rig.canvasObject->CreateChild("Parent");
        parent.AddComponent<engine::ui::UINode>().scale = {c.mirroredParent ? -1.0f : 1.0f, 1, 1};
        SceneObject& o = parent.CreateChild("Star");
        auto& node = o.AddComponent<engine::ui::UINode>();
        auto& rotate = o.AddComponent<SimpleRotate>();
        rotate.angle = {30, 45, 90};  // x and y would tip it out of the screen: unused
        rotate.relativeTo = c.space;
        rig.Frames(FRAMES_PER_SECOND);
        EXPECT_NEAR(node.rotation, c.expected, 1e-3f);
        EXPECT_EQ(node.scale, Vector3::One());
    }
}

TEST(SimplyRotateTest, SpinsAboutTheVerticalAxisAsTheWidthFollowingTheAngle) {
    Rig rig;
    SceneObject& o = rig.program.world().CreateObject("Coin");
    o.SetActive(false);
    auto& node = o.AddComponent<engine::render::WorldNode>();
    // Width and height differ so that the test can tell which of them follows the angle.
    node.scale = {2, 3, 1};
    o.AddComponent<SimplyRotate>().rotation = 120;
    o.SetActive(true);
    auto& spin = *o.GetComponent<SimplyRotate>();
    rig.Frames(FRAMES_PER_SECOND / 2);  // 60 degrees
    EXPECT_NEAR(spin.turned(), 60, 1e-3f);
    // The width is the starting 2 times the cosine of the angle: at 60 degrees, 2 × 0.5 = 1.
    EXPECT_NEAR(node.scale.x, 1.0f, 1e-4f);
    EXPECT_EQ(node.scale.y, 3);
    rig.Frames(FRAMES_PER_SECOND / 2);  // 120 degrees: the back, drawn unmirrored
    // The cosine of 120 degrees is -0.5, and its size is used, so the width is 1 again and not -1.
    EXPECT_NEAR(node.scale.x, 1.0f, 1e-4f);
    EXPECT_EQ(node.rotation, 0) << "no turn in the screen's plane";
}

TEST(SharedMaterialOffsetTest, MovesThePictureTextureRectangleEveryFrame) {
    Rig rig;
    SceneObject& pictureObj = rig.canvasObject->CreateChild("Stripes");
    pictureObj.AddComponent<engine::ui::UINode>().Place(0, 0, 100, 100);
    auto& picture = pictureObj.AddComponent<engine::ui::RawImage>();
    picture.uvRect = {0, 0, 0.5f, 0.5f};
    SceneObject& o = rig.program.world().CreateObject("Scroller");
    auto& scroller = o.AddComponent<SharedMaterialOffset>();
    scroller.rendererOffset = &picture;
    rig.Frames(1);
    scroller.offset = {0.25f, 0.125f};  // as an animation would change it
    rig.Frames(1);
    // The offset replaces x and y; the width and height of 0.5 stay as the picture had them.
    EXPECT_EQ(picture.uvRect, (engine::Rect{0.25f, 0.125f, 0.5f, 0.5f}));

    // The capture has to exist before the second scroller runs, or its warning would be missed.
    engine::LogCapture log;
    auto& other = rig.program.world().CreateObject("Other").AddComponent<SharedMaterialOffset>();
    other.rendererOffset = &picture;
    other.index = 2;
    other.offset = {0.9f, 0.9f};
    rig.Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only texture slot 0"));
    // The second scroller aims at the same picture, so an x still at 0.25 shows that its 0.9 was
    // not applied.
    EXPECT_EQ(picture.uvRect.x, 0.25f);
}

TEST(SharedMaterialOffsetTest, TheScrolledTextureRepeats) {
    Rig rig;
    // Left half red, right half blue.
    engine::render::Image stripes(4, 1, 0xFF0000FFu);
    // The colour words hold red in the lowest byte and blue in the third, with alpha on top, so
    // these two texels are opaque blue over the red fill.
    stripes.Set(2, 0, 0xFFFF0000u);
    stripes.Set(3, 0, 0xFFFF0000u);
    SceneObject& pictureObj = rig.canvasObject->CreateChild("Stripes");
    pictureObj.AddComponent<engine::ui::UINode>().Place(0, 0, 400, 100);
    auto& picture = pictureObj.AddComponent<engine::ui::RawImage>();
    picture.texture = std::make_shared<engine::render::Picture>(stripes, "stripes");
    auto& scroller =
        rig.program.world().CreateObject("Scroller").AddComponent<SharedMaterialOffset>();
    scroller.rendererOffset = &picture;
    // Only the fraction of the offset matters: 1.5 and -0.5 look like 0.5, and 2 like 0. With 0.5,
    // pixel 85 of 400 samples at about 0.71, in the blue half, and pixel 330 at about 1.33, which
    // wraps to 0.33 in the red half.
    struct Case {
        float offset;
        engine::Color left, right;  // at a quarter and three quarters of the width
    } cases[] = {
        {0, RED, BLUE}, {0.5f, BLUE, RED}, {1.5f, BLUE, RED}, {-0.5f, BLUE, RED}, {2, RED, BLUE}};
    for (const Case& c : cases) {
        scroller.offset = {c.offset, 0};
        rig.Frames(2);
        const auto shot = rig.Shot();
        // The shown canvas is scaled 1:1 on the 720-wide surface.
        EXPECT_LE(presentation_test::ColorDistance(shot.ColorAt(85, 50), c.left), 8) << c.offset;
        EXPECT_LE(presentation_test::ColorDistance(shot.ColorAt(330, 50), c.right), 8) << c.offset;
    }
}

// Makes the numbers easy to follow: smooth 64 times a frame of 1/64 s is 1, so the node arrives at
// once, and returnSpeed 2 gives the baseline 1/32 of the gap per frame.
struct TiltRig : Rig {
    TiltRig() {
        SceneObject& o = program.world().CreateObject("Layer");
        o.SetActive(false);
        node = &o.AddComponent<engine::render::WorldNode>();
        parallax = &o.AddComponent<MoveLovalAcc>();
        parallax->limit = 0.5f;
        parallax->scale = 2;
        parallax->smooth = 64;  // follows within the frame
        parallax->returnSpeed = 2;
        // The lambda captures this rig and reads the field anew on each call, so a test tilts the
        // device by assigning `tilt`; the rig must stay at its address.
        parallax->accelerationSource = [this] { return tilt; };
        o.SetActive(true);
    }
    Vector3 tilt;
    engine::render::WorldNode* node = nullptr;
    MoveLovalAcc* parallax = nullptr;
};

TEST(MoveLovalAccTest, LeansWithAChangeOfTiltUpToTheLimitThenDriftsBack) {
    TiltRig rig;
    rig.Frames(10);
    EXPECT_EQ(rig.node->position, (Vector3{0, 0, 0}));
    rig.tilt = {0.1f, -1.0f, 0.7f};
    rig.Frames(1);
    // raw = tilt × 2; the baseline moved 1/32 of the way.
    EXPECT_NEAR(rig.parallax->finalAcc.x, 0.2f * (1 - 1.0f / 32), 1e-5f);
    EXPECT_NEAR(rig.node->position.x, 0.2f * (1 - 1.0f / 32), 1e-5f);
    // On y the lean would be -2 × 31/32, about -1.94, well past the limit of 0.5.
    EXPECT_EQ(rig.node->position.y, -0.5f) << "clamped to the limit";
    EXPECT_EQ(rig.node->position.z, 0) << "no depth";
    // The gap shrinks by 31/32 a frame; after 320 frames less than a ten-thousandth of it is left,
    // far inside the tolerance.
    rig.Frames(5 * FRAMES_PER_SECOND);
    EXPECT_NEAR(rig.node->position.x, 0, 1e-3f);
    EXPECT_NEAR(rig.node->position.y, 0, 1e-3f);
    EXPECT_NEAR(rig.parallax->acceleration.y, -2, 1e-3f) << "the baseline caught up";

    // Scaled tilt 2 against a baseline near 0.2 leaves a lean of about 1.7, so the limit decides
    // the result, with its sign ignored.
    rig.parallax->limit = -0.1f;  // read as its size
    rig.tilt = {1, 1, 0};
    rig.Frames(1);
    EXPECT_NEAR(rig.node->position.x, 0.1f, 1e-5f);
}

TEST(MoveLovalAccTest, StaysStillOnADeviceWithoutTilt) {
    // Input state is shared by the whole process, so it is reset first; this layer has no
    // acceleration source of its own.
    engine::ui::Input::Reset();
    Rig rig;
    SceneObject& o = rig.program.world().CreateObject("Layer");
    auto& node = o.AddComponent<engine::render::WorldNode>();
    node.position = {5, 6, 0};
    auto& parallax = o.AddComponent<MoveLovalAcc>();
    parallax.limit = 1;
    parallax.smooth = 1;
    rig.Frames(FRAMES_PER_SECOND);
    EXPECT_EQ(parallax.finalAcc, (Vector3{0, 0, 0}));
    // It settles to its rest position, the centre of its parent.
    EXPECT_LT(node.position.x, 5);
    EXPECT_GT(node.position.x, 0);
}

TEST(AnimationGotoTargetTest, PlaysFromTheOriginToTheTargetAfterTheDelay) {
    for (bool fromOrigin : {true, false}) {
        Rig rig;
        // Returns the node by reference because the component under test is wired to its address.
        auto place = [&](const char* name, Vector3 at) -> engine::render::WorldNode& {
            auto& n =
                rig.program.world().CreateObject(name).AddComponent<engine::render::WorldNode>();
            n.position = at;
            return n;
        };
        auto& movable = place("Movable", {10, 10, 0});
        auto& origin = place("Origin", {-100, 0, 0});
        auto& target = place("Target", {200, 50, 0});
        auto& go = rig.program.world().CreateObject("Goto").AddComponent<AnimationGotoTarget>();
        go.movable = &movable;
        go.origin = &origin;
        go.target = &target;
        go.time = 0.5f;
        go.delay = 0.25f;
        go.curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        go.Play(fromOrigin);
        const Vector3 start = fromOrigin ? Vector3{-100, 0, 0} : Vector3{10, 10, 0};
        // Play puts the object at the origin at once, before the delay has run; without fromOrigin
        // it stays where it was.
        EXPECT_EQ(movable.position, start);
        // The delay of 0.25 s is 16 frames, so after 15 the move cannot have begun.
        rig.Frames(FRAMES_PER_SECOND / 4 - 1);
        EXPECT_EQ(movable.position, start) << "still waiting out the delay";
        rig.Frames(FRAMES_PER_SECOND / 4 + 1);
        const Vector3 halfway = Vector3::Lerp(start, {200, 50, 0}, 0.5f);
        // 15 + 17 frames are 0.5 s: the delay plus half of the 0.5 s move. From -100 to 200 that
        // is x 50, and from 10 it is 105. The tolerance of 5 is less than a frame of travel, about
        // 9.4 or 5.9, so a start one frame off would fail.
        EXPECT_NEAR(movable.position.x, halfway.x, 5);
        rig.Frames(FRAMES_PER_SECOND / 2);
        // The move ends at frame 48 of 64 and has to land exactly on the target, with no tween
        // left running on the node.
        EXPECT_EQ(movable.position, (Vector3{200, 50, 0}));
        EXPECT_FALSE(engine::anim::Tween::IsTweening(movable));
    }
}

struct AnimatorRig : Rig {
    AnimatorRig() {
        auto controller = std::make_shared<engine::anim::AnimatorController>();
        controller->AddState("Idle", 0.1f);
        controller->AddState("Pop", 0.1f);
        controller->AddParameter("Pop", engine::anim::ParameterType::Trigger);
        controller->AddParameter("Open", engine::anim::ParameterType::Bool);
        // No transition leads out of Pop, so once entered the state can still be seen by a check
        // some frames later.
        controller->AddTransition("", "Pop").WhenTrigger("Pop");
        target = &canvasObject->CreateChild("Badge");
        target->AddComponent<engine::ui::UINode>();
        animator = &target->AddComponent<engine::anim::Animator>();
        animator->SetController(controller);
        // The helper sits on an object of its own, so a test can switch off the badge or destroy
        // the helper without touching the other.
        SceneObject& extObj = program.world().CreateObject("Ext");
        extObj.SetActive(false);
        ext = &extObj.AddComponent<AnimatorExt>();
        ext->animator = animator;
        extObj.SetActive(true);
        // One frame gets the state machine going before a test sets parameters.
        Frames(1);
    }
    engine::SceneObject* target = nullptr;
    engine::anim::Animator* animator = nullptr;
    AnimatorExt* ext = nullptr;
    // Triggers are passed by hash, while the bools go by name.
    const int pop = engine::anim::Animator::StringToHash("Pop");
};

TEST(AnimatorExtTest, SetsBoolsAndTriggersARunningStateMachine) {
    AnimatorRig rig;
    rig.ext->SetBoolToTrue("Open");
    EXPECT_TRUE(rig.animator->GetBool("Open"));
    rig.ext->SetBoolToFalse("Open");
    EXPECT_FALSE(rig.animator->GetBool("Open"));
    // The trigger is taken up by the state machine during a frame, so the state is checked after
    // one.
    rig.ext->SetTrigger(rig.pop);
    rig.Frames(1);
    EXPECT_TRUE(rig.animator->IsInState("Pop"));
}

TEST(AnimatorExtTest, RetriesATriggerWhileTheObjectIsActiveAndDropsItOtherwise) {
    AnimatorRig rig;
    // Only the animator is disabled here; its object stays active, which is what keeps the request
    // waiting.
    rig.animator->SetEnabled(false);
    rig.ext->SetTrigger(rig.pop);
    rig.Frames(5);
    EXPECT_FALSE(rig.animator->GetTrigger("Pop")) << "still waiting for the machine";
    rig.animator->SetEnabled(true);
    // The small limit makes a lost request show up as -1 within 10 frames.
    EXPECT_GT(rig.FramesUntil([&] { return rig.animator->IsInState("Pop"); }, 10), 0);

    AnimatorRig inactive;
    inactive.target->SetActive(false);
    inactive.ext->SetTrigger(inactive.pop);
    // The badge is active again before a frame has run, so the request must have been dropped in
    // the SetTrigger call itself and not by a later retry.
    inactive.target->SetActive(true);
    inactive.Frames(5);
    EXPECT_FALSE(inactive.animator->IsInState("Pop")) << "dropped while inactive";
}

TEST(AnimatorExtTest, ARemovedHelperLeavesNoRetryBehind) {
    AnimatorRig rig;
    rig.animator->SetEnabled(false);
    rig.ext->SetTrigger(rig.pop);
    // The retry is still pending when its helper goes, and has to end with it.
    rig.ext->gameObject().Destroy();
    rig.Frames(3);
    // From here on a surviving retry would find the animator ready, so five quiet frames show that
    // it was cancelled.
    rig.animator->SetEnabled(true);
    rig.Frames(5);
    EXPECT_FALSE(rig.animator->IsInState("Pop"));
}

}  // namespace
