// The quality preset, the version text, usage counting and the frame counter.
#include <gtest/gtest.h>

#include <string>

#include "EffectsRig.h"
#include "effects/FPSMeasure.h"
#include "effects/PerformanceConfigurator.h"
#include "effects/QualitySettings.h"
#include "effects/RenderTextures.h"
#include "effects/ResourceUse.h"
#include "effects/ScreenAspect.h"
#include "effects/SharedMaterialOffset.h"
#include "effects/VersionToStringVar.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "tests/support/MissingWires.h"

namespace {

using effects_test::FRAMES_PER_SECOND;
using effects_test::Rig;

// Covers small helpers that do not depend on one another, each test with a Rig of its own. Their
// results show in a variable, a label, an event or the log, after stepping frames or straight
// after activation. QualitySettings is shared by the whole process, so the test that changes it
// resets it before and after. The last test leaves the required fields empty on purpose to check
// what is logged.
TEST(PerformanceConfiguratorTest, ASoftwareRendererDropsToTheLowQualityLevel) {
    QualitySettings::Reset();
    Rig rig;
    EXPECT_EQ(ShaderCapabilityLevel(rig.program.renderer()), 20);
    int changes = 0;
    // Kept in a named variable so that the same delegate can be removed below. The event outlives
    // this test, and a delegate left in it would write to a local that no longer exists.
    const Delegate<int> counter([&](const int&) { ++changes; });
    QualitySettings::LevelChanged() += counter;
    rig.program.world().CreateObject("Performance").AddComponent<PerformanceConfigurator>();
    // Adding the component changes nothing yet; the level drops in the first frame.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DEFAULT_LEVEL);
    rig.Frames(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(QualitySettings::expensiveChangesApplied());
    EXPECT_EQ(changes, 1);
    QualitySettings::LevelChanged() -= counter;
    QualitySettings::Reset();
}

TEST(VersionToStringVarTest, PutsTheBuiltVersionInTheVariableWhenEnabled) {
    StringVar version;
    Rig rig;
    engine::SceneObject& o = rig.program.world().CreateObject("Version");
    // Enabling writes the version, so versionVar has to be set while the object is inactive.
    o.SetActive(false);
    o.AddComponent<VersionToStringVar>().versionVar = &version;
    EXPECT_EQ(version.Value(), "");
    o.SetActive(true);
    EXPECT_EQ(version.Value(), NUV_TEST_VERSION);
}

TEST(ResourceUseTest, AnnouncesTheFirstUserAndTheLastOneLeaving) {
    struct Case {
        const char* calls;  // A allocate, R release
        // uses counts the steps from 0 to 1, releases those from 1 to 0, and count is what
        // remains. In ARRA the first A and R give one of each, the second R is refused at 0, and
        // the last A makes a second use and leaves 1.
        int uses, releases, count;
        bool refused;
    } cases[] = {
        {"AAR", 1, 0, 1, false},  {"AR", 1, 1, 0, false}, {"ARAR", 2, 2, 0, false},
        {"AARR", 1, 1, 0, false}, {"R", 0, 0, 0, true},   {"ARRA", 2, 1, 1, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's warning from satisfying the next.
        engine::LogCapture log;
        Rig rig;
        auto& counter = rig.program.world().CreateObject("Use").AddComponent<ResourceUse>();
        int uses = 0, releases = 0;
        counter.onUse.AddListener([&] { ++uses; });
        counter.onRelease.AddListener([&] { ++releases; });
        for (const char* p = c.calls; *p; ++p) {
            *p == 'A' ? counter.Allocate() : counter.Release();
        }
        EXPECT_EQ(uses, c.uses) << c.calls;
        EXPECT_EQ(releases, c.releases) << c.calls;
        EXPECT_EQ(counter.use, c.count) << c.calls;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "released with no user"), c.refused)
            << c.calls;
    }
}

TEST(FPSMeasureTest, ShowsTheFramesOfEachSecondOfRealTime) {
    Rig rig;
    engine::SceneObject& labelObj = rig.canvasObject->CreateChild("Fps");
    labelObj.AddComponent<engine::ui::UINode>().Place(0, 0, 200, 40);
    auto& label = labelObj.AddComponent<engine::ui::Label>();
    // A marker that the meter would not write, so any early update shows.
    label.SetText("-");
    engine::SceneObject& meter = rig.program.world().CreateObject("Meter");
    meter.SetActive(false);
    auto& fps = meter.AddComponent<FPSMeasure>();
    fps.text = &label;
    meter.SetActive(true);
    // One frame short of a full second; the next frame completes it, writes the count and sets
    // frames back to 0.
    rig.Frames(FRAMES_PER_SECOND - 1);
    EXPECT_EQ(label.text(), "-") << "nothing before the first second";
    rig.Frames(1);
    EXPECT_EQ(label.text(), std::to_string(FRAMES_PER_SECOND));
    EXPECT_EQ(fps.frames, 0);
    // Paused game time still counts: the frames are still drawn.
    rig.program.world().clock().setTimeScale(0);
    // Stopping half way shows the counter itself rising while the time scale is 0. The two halves
    // make a full second only if FRAMES_PER_SECOND is even.
    rig.Frames(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(fps.frames, FRAMES_PER_SECOND / 2);
    rig.Frames(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(label.text(), std::to_string(FRAMES_PER_SECOND));
    EXPECT_EQ(fps.frames, 0);
}

TEST(WiringTest, ARequiredWireLeftOutIsLoggedWhenEnabled) {
    // Comes first because the object below is active, so its components are enabled with empty
    // fields as soon as they are added.
    nuvtest::ExpectMissingWires();
    engine::LogCapture log;
    Rig rig;
    engine::SceneObject& o = rig.program.world().CreateObject("Unwired");
    o.AddComponent<RenderTextureToRawImage>();
    o.AddComponent<AspectChange>();
    o.AddComponent<FPSMeasure>();
    o.AddComponent<VersionToStringVar>();
    o.AddComponent<SharedMaterialOffset>();
    rig.Frames(2);  // and nothing breaks on the frames that follow
    // RenderTextureToRawImage appears twice: the first missing wire must not hide the second.
    for (const char* line : {"Missing wire: RenderTextureToRawImage.renderTextureObj",
                             "Missing wire: RenderTextureToRawImage.rawImageTarget",
                             "Missing wire: AspectChange.aspect", "Missing wire: FPSMeasure.text",
                             "Missing wire: VersionToStringVar.versionVar",
                             "Missing wire: SharedMaterialOffset.rendererOffset"}) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << line;
    }
}

}  // namespace
