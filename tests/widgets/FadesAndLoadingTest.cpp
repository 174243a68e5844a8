// The free-running widgets: AlphaActive's fades, SpriteAnimFill's swing and the
// loading bar timed by the previous start.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>

#include "WidgetRig.h"
#include "engine/platform/Preferences.h"
#include "widgets/AlphaActive.h"
#include "widgets/SpriteAnimFill.h"
#include "widgets/TimeBasedLoadingAnimation.h"

namespace {

using engine::Color;
using widgets_test::STEP;
using widgets_test::WidgetRig;

const Color GREEN = Color::FromHex(0x1FA463);

// The members depend on their order: the rig is a base and exists first, then the object, then the
// image and the fade that are added to it.
struct FadeTest : ::testing::Test, WidgetRig {
    engine::SceneObject& o = Object("Toast");
    engine::ui::Image& image = Picture(o);
    UI::AlphaActive& fade = o.AddComponent<UI::AlphaActive>();

    FadeTest() {
        image.color = GREEN;
        fade.graphic = &image;
        // This is a speed, not a duration: val moves by 2 per second. With frames of 1/8 s that is
        // 0.25 per frame, so two frames reach 0.5 and four finish the fade.
        fade.time = 2;  // half a second for a whole fade
    }
};

TEST_F(FadeTest, FadesInThenStopsAndFadesOutThenSwitchesTheObjectOff) {
    fade.SetActive(true);
    EXPECT_TRUE(o.activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_EQ(image.color.WithAlpha(1), GREEN);  // only the opacity moves
    // Five frames in total, one more than the fade needs. val must stop at 1 instead of running on
    // to 1.25, and the component must have switched itself off.
    Frames(3);
    EXPECT_FLOAT_EQ(fade.val, 1);
    EXPECT_FALSE(fade.enabled());  // done: no more work per frame
    EXPECT_FLOAT_EQ(image.color.a, 1);

    // This asks the fade, not the object, to go off. The object has to stay active meanwhile,
    // since an inactive one would get no frames to fade in.
    fade.SetActive(false);
    EXPECT_TRUE(fade.enabled());
    Frames(2);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_TRUE(o.activeSelf());
    Frames(3);
    EXPECT_FLOAT_EQ(fade.val, 0);
    EXPECT_FALSE(o.activeSelf());
    // A fade in from there starts at 0 and switches the object back on.
    fade.SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
}

TEST_F(FadeTest, ImmediateShowAndHideSetTheOpacityToo) {
    o.SetActive(true);
    fade.SetActive(false);
    // Forces a position partway through the fade, so that ShowImd has a running fade-out to
    // interrupt.
    fade.val = 0.6f;
    Frames(1);  // partly faded out
    ASSERT_LT(image.color.a, 0.6f);
    fade.ShowImd();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(fade.enabled());
    EXPECT_FLOAT_EQ(image.color.a, 1);
    // If the fade-out were still pending, these frames would lower the opacity again.
    Frames(3);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    fade.HideImd();
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FLOAT_EQ(fade.val, 0);
    // HideImd has to write the opacity itself: the object is off by now, and no later frame would
    // do it.
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

// The first half follows 2v², so 0.25 gives 0.125. The second half mirrors it as 1 - 2(1 - v)², so
// 0.75 gives 0.875. Other bounds only scale and shift the result: from 2 to 6, 0.25 gives 2.5.
TEST(EaseInOutQuad, StartsAndEndsSlowlyAndMeetsBothEnds) {
    struct Case {
        float v, expected;
    };
    for (const auto& c :
         {Case{0, 0}, Case{0.25f, 0.125f}, Case{0.5f, 0.5f}, Case{0.75f, 0.875f}, Case{1, 1}}) {
        EXPECT_FLOAT_EQ(UI::EaseInOutQuad(0, 1, c.v), c.expected) << c.v;
        EXPECT_FLOAT_EQ(UI::EaseInOutQuad(2, 6, c.v), 2 + 4 * c.expected) << c.v;
    }
}

TEST(SpriteAnimFillTest, SwingsBetweenItsBoundsAndTurnsAtEach) {
    WidgetRig rig;
    auto& o = rig.Object("Busy");
    auto& image = rig.Picture(o, 0);
    auto& fill = o.AddComponent<UI::SpriteAnimFill>();
    fill.image = &image;
    fill.speed = 1;
    o.SetActive(true);
    float lowest = 1, highest = 0;
    int turns = 0;
    float lastMulti = fill.multi;
    for (int i = 0; i < 64; ++i) {  // eight seconds: four swings each way
        rig.Frames(1);
        EXPECT_GE(fill.counter, fill.min);
        EXPECT_LE(fill.counter, fill.max);
        EXPECT_FLOAT_EQ(image.fillAmount, UI::EaseInOutQuad(fill.min, fill.max, fill.counter));
        lowest = std::min(lowest, image.fillAmount);
        highest = std::max(highest, image.fillAmount);
        // A change of multi marks a turn, and the comparison adds 0 or 1. Eight passes of one
        // second each have seven turns between them.
        turns += fill.multi != lastMulti;
        lastMulti = fill.multi;
    }
    EXPECT_FLOAT_EQ(lowest, 0);
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_EQ(turns, 7);
}

// Two starts of the program: each a fresh world reading the same preferences file.
struct LoadingTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuv_widgets_lt_" + std::to_string(::getpid()));
    std::filesystem::path file = dir / engine::Preferences::FILE_NAME;

    LoadingTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~LoadingTest() override { std::filesystem::remove_all(dir); }

    struct Start {
        // Declared before the rig so that it outlives the loading component, which keeps a pointer
        // to it.
        engine::Preferences preferences;
        WidgetRig rig;
        engine::SceneObject& o = rig.Object("Loading");
        // The odd starting fill of 0.7 shows whether the widget touched the bar, which neither 0
        // nor 1 would.
        engine::ui::Image& bar = rig.Picture(o, 0.7f);
        UI::TimeBasedLoadingAnimation& loading = o.AddComponent<UI::TimeBasedLoadingAnimation>();
        int started = 0;

        explicit Start(const std::filesystem::path& file) : preferences(file) {
            loading.imageToFill = &bar;
            loading.preferences = &preferences;
            loading.onStartAnimation.AddListener([this] { ++started; });
            // Activation comes last, once the wires and the listener are in place.
            o.SetActive(true);
        }
    };
};

TEST_F(LoadingTest, TheFirstStartOnlyMeasuresAndTheNextFillsInThatTime) {
    {
        // The scope ends the first run before the second one opens the same file.
        Start first(file);
        first.rig.Frames(17);  // two seconds of loading after the first frame
        EXPECT_EQ(first.started, 0);
        EXPECT_FALSE(first.loading.enabled());
        EXPECT_FLOAT_EQ(first.bar.fillAmount, 0.7f);  // no progress shown
        first.loading.OnSceneLoaded();
        EXPECT_FLOAT_EQ(first.preferences.GetFloat("LT", -1), 2);
    }
    {
        Start second(file);  // read back from the file
        second.rig.Frames(1);
        EXPECT_EQ(second.started, 1);
        EXPECT_FLOAT_EQ(second.loading.savedTime, 2);
        EXPECT_FLOAT_EQ(second.bar.fillAmount, 0);
        second.rig.Frames(8);  // one second in: half the bar
        EXPECT_FLOAT_EQ(second.bar.fillAmount, 0.5f);
        // By now 24 frames, or 3 s, have passed since the first one. Against a saved time of 2 s
        // that would be 1.5, so the fill has to be capped at 1.
        second.rig.Frames(16);  // longer than last time: the bar waits full
        EXPECT_FLOAT_EQ(second.bar.fillAmount, 1);
        second.loading.OnSceneLoaded();  // 3 s this time: the mean of 3 and 2
        EXPECT_FLOAT_EQ(second.preferences.GetFloat("LT", -1), 2.5f);
    }
    // A fresh reader proves that the mean reached the file and not just the memory of the second
    // run. The fallback of -1 could not be a measured time.
    EXPECT_FLOAT_EQ(engine::Preferences(file).GetFloat("LT", -1), 2.5f);
}

// Text under the key falls back to 5 seconds, while zero and negative numbers become 1, so the
// progress is never divided by zero or run backwards.
TEST_F(LoadingTest, AnUnreadableOrZeroTimeStillGivesABar) {
    struct Case {
        const char* name;
        void (*store)(engine::Preferences&);
        float savedTime;
    };
    const Case cases[] = {
        {"text", [](engine::Preferences& p) { p.SetString("LT", "soon"); }, 5},
        {"zero", [](engine::Preferences& p) { p.SetFloat("LT", 0); }, 1},
        {"negative", [](engine::Preferences& p) { p.SetFloat("LT", -4); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            engine::Preferences p(file);
            c.store(p);
            // The widget reads the time from the file, so a failed save would leave it with no
            // time or with the previous case's.
            ASSERT_TRUE(p.Save());
        }
        Start start(file);
        start.rig.Frames(5);
        EXPECT_EQ(start.started, 1);
        EXPECT_FLOAT_EQ(start.loading.savedTime, c.savedTime);
        // The first of the five frames only starts the clock, leaving 4 / 8 = 0.5 s. That fills
        // 0.1 of the bar for a saved time of 5 and 0.5 for a saved time of 1.
        EXPECT_FLOAT_EQ(start.bar.fillAmount, std::min(1.0f, 4 * STEP / c.savedTime));
    }
}

}  // namespace
