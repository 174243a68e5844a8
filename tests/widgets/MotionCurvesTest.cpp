// Curves that move nodes (PositionCA, ScaleCA, GotoTarget) and the radar chart
// (GraphCA on an ExpandingMesh, drawn headless).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WidgetRig.h"
#include "engine/automation/Program.h"
#include "engine/render/World2D.h"
#include "engine/ui/Canvas.h"
#include "widgets/ExpandingMesh.h"
#include "widgets/GraphCA.h"
#include "widgets/TransformCurves.h"

namespace {

using engine::AnimationCurve;
using engine::Vector2;
using engine::Vector3;
using widgets_test::WidgetRig;

// The rig is a base class, not a member, so test bodies can call Object, Frames and FramesUntil
// unqualified. Googletest builds a new fixture for each test, so nothing a test leaves in the rig
// reaches the next one.
struct MotionTest : ::testing::Test, WidgetRig {};

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off. The
// checks do not abort the calling test.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(MotionTest, PositionCaMovesFromWhereItIsAtPlayAndClampsTheCurve) {
    auto& o = Object("Slide");
    auto* node = o.GetComponent<engine::ui::UINode>();
    auto& ca = o.AddComponent<UI::PositionCA>();
    ca.dest = {200, 40, 0};
    // Overshoots to 1.5 halfway, settles on 1.
    ca.curve.keys = {{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}};
    o.SetActive(true);
    // The node is moved after activation and before Play, so finding -100 in oPositon below shows
    // that the start is taken at Play and not at enable.
    node->SetLocalPosition({-100, 40, 0});
    ca.Play();
    ExpectNear(ca.oPositon, {-100, 40, 0});
    float furthest = -1000;
    while (ca.IsPlaying()) {
        Frames(1);
        furthest = std::max(furthest, node->localPosition().x);
    }
    // Without the clamp the 1.5 key would carry x to -100 + 300 * 1.5 = 350.
    EXPECT_FLOAT_EQ(furthest, 200);
    ExpectNear(node->localPosition(), {200, 40, 0});
    // Played again from the destination, it stays there.
    ca.Play();
    // Start and destination are now the same point, so the curve's factor makes no difference to
    // the position.
    FramesUntil([&] { return !ca.IsPlaying(); });
    ExpectNear(node->localPosition(), {200, 40, 0});
}

TEST_F(MotionTest, ScaleCaScalesTheScaleItHadAtCreationAndEndsOnTheLastValue) {
    auto& o = Object("Pulse");
    auto* node = o.GetComponent<engine::ui::UINode>();
    // The scale is in place before the component is added, so oScale can only pick up 2, 2, 1 and
    // not the node's default.
    node->scale = {2, 2, 1};
    auto& ca = o.AddComponent<UI::ScaleCA>();
    ca.curve = AnimationCurve::Linear(0, 1, 0.3f, 0.5f);  // ends between two frames
    o.SetActive(true);
    ExpectNear(ca.oScale, {2, 2, 1});
    ca.Play();
    Frames(1);
    ExpectNear(node->scale, {2, 2, 1});
    FramesUntil([&] { return !ca.IsPlaying(); });
    // The last curve value, 0.5, multiplies all three axes of the base scale, z included: 2, 2, 1
    // becomes 1, 1, 0.5. A run that kept its last in-range frame would stop slightly larger.
    ExpectNear(node->scale, {1, 1, 0.5f});
    // Played again, it starts from the creation scale, not from the shrunk one.
    ca.Play();
    Frames(1);
    // The curve starts at 1, so the first frame shows the base scale unchanged. Had the base been
    // read again at Play, this would be 1, 1, 0.5.
    ExpectNear(node->scale, {2, 2, 1});
}

// A mover and a goal, each on its own object in the inherited world. The reference members bind in
// declaration order, so each object has to stay above the node that is added to it.
struct GotoRig : MotionTest {
    TransformVar target;
    engine::SceneObject& mover = world.CreateObject("Mover");
    engine::render::WorldNode& node = mover.AddComponent<engine::render::WorldNode>();
    engine::SceneObject& goalObject = world.CreateObject("Goal");
    engine::render::WorldNode& goal = goalObject.AddComponent<engine::render::WorldNode>();
    UI::GotoTarget* go = nullptr;

    GotoRig() {
        // The mover is inactive while GotoTarget is added and wired, so a test can still change
        // flags, curve or goal before SetActive(true) enables the component.
        mover.SetActive(false);
        go = &mover.AddComponent<UI::GotoTarget>();
        go->target = &target;
        // The z values differ, 5 here and 9 on the goal, so a test can tell whether that axis was
        // moved.
        node.position = {0, 0, 5};
        goal.position = {100, 50, 9};
        goal.rotation = 350;  // ten degrees the other way
    }
    // target is a member of this struct and is destroyed before the world in the base.
    // Deactivating the mover first makes the component stop listening while the variable still
    // exists.
    ~GotoRig() override { mover.SetActive(false); }
};

TEST_F(GotoRig, MovesTheChosenAxesAndTurnsTheShortWay) {
    go->Z = false;
    mover.SetActive(true);
    EXPECT_FALSE(go->IsPlaying());  // nothing to go to yet
    // Setting the variable starts the run inside the call; no frame is needed before IsPlaying
    // turns true.
    target.Value(&goal);
    EXPECT_TRUE(go->IsPlaying());
    // The extremes record which way the node turns. From 0 to 350 the short way is -10 degrees, so
    // rotation should stay between -10 and 0; the long way would push highest up to 350.
    float lowest = 0, highest = 0;
    while (go->IsPlaying()) {
        Frames(1);
        lowest = std::min(lowest, node.rotation);
        highest = std::max(highest, node.rotation);
        EXPECT_FLOAT_EQ(node.position.z, 5);  // Z is not moved
    }
    ExpectNear(node.position, {100, 50, 5});
    // The end may be stored as -10 or as 350. Adding 360 and taking the remainder gives 350 for
    // both.
    EXPECT_NEAR(std::fmod(node.rotation + 360.0f, 360.0f), 350, 1e-3);
    EXPECT_GE(lowest, -10.001f);  // through 355, not through 180
    EXPECT_LE(highest, 0.0f);
}

TEST_F(GotoRig, OvershootsInPositionButNotInRotation) {
    go->curve.keys = {{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}};
    goal.rotation = 90;
    target.Value(&goal);  // set before activation: taken up at enable
    mover.SetActive(true);
    float furthest = 0, mostTurned = 0;
    while (go->IsPlaying()) {
        Frames(1);
        furthest = std::max(furthest, node.position.x);
        mostTurned = std::max(mostTurned, node.rotation);
    }
    // At the 1.5 key x reaches 0 + 100 * 1.5 = 150, while an unclamped turn would reach 90 * 1.5 =
    // 135 instead of stopping at 90. The exact comparison needs a frame that lands on the key at
    // 0.5.
    EXPECT_FLOAT_EQ(furthest, 150);
    EXPECT_FLOAT_EQ(mostTurned, 90);
    ExpectNear(node.position, {100, 50, 9});
}

TEST_F(GotoRig, IgnoresAnEmptyTargetAndStopsListeningWhenInactive) {
    mover.SetActive(true);
    target.Value(nullptr);
    EXPECT_FALSE(go->IsPlaying());
    mover.SetActive(false);
    target.Value(&goal);
    EXPECT_FALSE(go->IsPlaying());
    // Still the start position from the fixture: neither the null nor the goal set while inactive
    // moved the node.
    ExpectNear(node.position, {0, 0, 5});
}

TEST_F(MotionTest, UiNodesTurnInTheWorldThroughTheirParents) {
    auto& parent = world.CreateObject("Parent");
    auto& p = parent.AddComponent<engine::ui::UINode>();
    p.rotation = 30;
    auto& child = parent.CreateChild("Child");
    auto& c = child.AddComponent<engine::ui::UINode>();
    c.rotation = 15;
    // World rotation adds up along the parents: 30 + 15.
    EXPECT_FLOAT_EQ(c.worldRotation(), 45);
    c.SetWorldRotation(90);
    // The setter stores a local angle, so the parent's 30 is taken off: 90 - 30 = 60.
    EXPECT_FLOAT_EQ(c.rotation, 60);
    // The difference is reduced to the short way before it is scaled, and the result is not
    // wrapped. From 350 to 10 is +20, so halfway is 360; from 10 to 350 is -20, so halfway is 0;
    // 810 reduces to 90.
    EXPECT_FLOAT_EQ(UI::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(UI::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(UI::LerpAngle(0, 720 + 90, 1), 90);
}

// --- The radar chart ---

engine::automation::ProgramOptions Headless() {
    engine::automation::ProgramOptions o;
    o.headless = true;
    return o;
}

struct RadarTest : ::testing::Test {
    // Declared ahead of program, so they are destroyed after it and whatever it owns.
    FloatVar values[7];
    engine::automation::Program program{Headless()};
    engine::SceneObject& canvas = program.world().CreateObject("Canvas");
    engine::SceneObject* chart = nullptr;
    engine::ui::UINode* node = nullptr;
    UI::ExpandingMesh* mesh = nullptr;

    RadarTest() {
        canvas.AddComponent<engine::ui::Canvas>();
        chart = &canvas.CreateChild("Chart");
        // Kept inactive until a test has added and wired its components, so that enabling sees the
        // finished setup.
        chart->SetActive(false);
        // Left 210, top 490 and 300 on a side put the centre at 360, 640, which the pixel checks
        // further down rely on.
        node = &chart->AddComponent<engine::ui::UINode>().Place(210, 490, 300, 300);
        mesh = &chart->AddComponent<UI::ExpandingMesh>();
        mesh->color = engine::Color::FromHex(0x2F6FEB);
    }
    ~RadarTest() override { chart->SetActive(false); }
    // Reads the built geometry in node space, so it is valid only after a frame has made the mesh.
    Vector2 Vertex(int i) const {
        return mesh->mesh().vertices()[static_cast<std::size_t>(i)].position;
    }
};

TEST_F(RadarTest, CornersSitAtTheTableTimesTheRangeAroundThePivot) {
    chart->SetActive(true);
    mesh->range = {0, 1, 1, 1, 1, 1, 1};
    program.Frame();
    ASSERT_EQ(mesh->mesh().vertexCount(), 7);
    // One centre and six corners make six triangles, and 6 * 3 = 18 indices.
    ASSERT_EQ(mesh->mesh().indices().size(), 18u);
    // Pivot at the centre: node space runs from -150 to 150, y down.
    EXPECT_NEAR(Vertex(0).x, 0, 1e-3);
    EXPECT_NEAR(Vertex(0).y, 0, 1e-3);
    EXPECT_NEAR(Vertex(1).y, -150, 1e-3);  // the top corner
    EXPECT_NEAR(Vertex(4).y, 150, 1e-3);
    // The table's x for this corner is a fraction of the width: (0.067 - 0.5) * 300 = -129.9,
    // mirrored at +129.9 by vertex 6.
    EXPECT_NEAR(Vertex(2).x, (0.067f - 0.5f) * 300, 1e-3);
    EXPECT_NEAR(Vertex(2).y, -75, 1e-3);
    EXPECT_NEAR(Vertex(6).x, (0.933f - 0.5f) * 300, 1e-3);

    // Half the range halves every corner's distance; the top-left pivot moves them all.
    mesh->range = {0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    node->pivot = {0, 0};
    // range and pivot were assigned as plain fields, so the rebuild is requested by hand before
    // the next frame.
    mesh->SetVerticesDirty();
    program.Frame();
    // With the pivot at the top left the centre moves to 150, 150. Half range makes a corner's
    // reach 75, so vertex 1 sits at y 150 - 75 = 75 and vertex 4 at 225.
    EXPECT_NEAR(Vertex(0).x, 150, 1e-3);
    EXPECT_NEAR(Vertex(1).y, 75, 1e-3);
    EXPECT_NEAR(Vertex(4).y, 225, 1e-3);
    EXPECT_NEAR(Vertex(5).x, 150 + (0.933f - 0.5f) * 150, 1e-3);

    // A new tint (a colour binding's) makes the geometry again in that colour.
    mesh->color = engine::Color::FromHex(0x1FA463);
    program.Frame();
    for (const auto& v : mesh->mesh().vertices()) {
        EXPECT_EQ(v.color, mesh->color);
    }
}

TEST_F(RadarTest, GraphCaGrowsEachCornerToItsValueBetweenASixthAndTheEdge) {
    // The first value is a decoy: it is bound like the others, yet range[0] has to stay 0.
    const float v[7] = {0.99f, 1.0f, 0.0f, 0.5f, 0.25f, 0.75f, 1.0f};
    auto& graph = chart->AddComponent<UI::GraphCA>();
    graph.mesh = mesh;
    for (int i = 0; i < 7; ++i) {
        values[i].Value(v[i]);
        graph.ranges.push_back(&values[i]);
    }
    chart->SetActive(true);
    program.Frame();
    EXPECT_TRUE(graph.IsPlaying());
    for (int i = 1; i < 7; ++i) {
        // The curve is at its start on this frame, so each corner shows the floor of 0.16666
        // whatever its value.
        EXPECT_NEAR(mesh->range[static_cast<std::size_t>(i)], 0.16666f, 1e-4) << i;  // at 0
    }
    while (graph.IsPlaying()) {
        program.Frame();
    }
    EXPECT_FLOAT_EQ(mesh->range[0], 0);  // the centre is not driven
    for (int i = 1; i < 7; ++i) {
        // A value of 0.5 ends at 0.416667 + 0.16666 = 0.583327, 0 stays at the floor, and 1 ends
        // at 0.999993, just short of the edge.
        EXPECT_NEAR(mesh->range[static_cast<std::size_t>(i)], v[i] * 0.833333f + 0.16666f, 1e-5)
            << i;
    }
    // The drawn chart: the full corner reaches the top edge, the empty one stays near the middle.
    engine::render::Image shot;
    program.renderer().ReadPixels(shot);
    const auto blue = engine::Color::FromHex(0x2F6FEB);
    auto isBlue = [&](int x, int y) {
        const auto c = shot.ColorAt(x, y);
        return std::abs(c.r - blue.r) < 0.02f && std::abs(c.b - blue.b) < 0.02f;
    };
    EXPECT_TRUE(isBlue(360, 490 + 8));    // near vertex 1, value 1
    EXPECT_TRUE(isBlue(360, 640));        // the centre
    // This point is where vertex 2 would be at full range. With value 0 it gets only a sixth of
    // the way from the centre, to about 338, 627.
    EXPECT_FALSE(isBlue(230, 640 - 75));  // toward vertex 2, value 0
    EXPECT_TRUE(isBlue(480, 640 - 70));   // toward vertex 6, value 1
}

TEST_F(RadarTest, FewerVariablesThanCornersDriveOnlyTheirCorners) {
    auto& graph = chart->AddComponent<UI::GraphCA>();
    graph.mesh = mesh;
    // A preset that neither the floor nor the end value matches, so an untouched corner can be
    // recognised.
    mesh->range = {0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        values[i].Value(1);
        graph.ranges.push_back(&values[i]);
    }
    graph.ranges.push_back(nullptr);  // an empty slot is skipped
    chart->SetActive(true);
    // The frame count keeps the loop going for the first frames, so it cannot end before the run
    // has begun.
    while (graph.IsPlaying() || program.world().clock().frameCount() < 2) {
        program.Frame();
    }
    EXPECT_NEAR(mesh->range[1], 1, 1e-4);
    EXPECT_NEAR(mesh->range[2], 1, 1e-4);
    // Index 3 has the null slot and 4 to 6 lie beyond the list; both kinds keep the preset.
    for (std::size_t i = 3; i < 7; ++i) {
        EXPECT_FLOAT_EQ(mesh->range[i], 0.3f) << i;
    }
}

}  // namespace
