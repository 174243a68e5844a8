// The screens' page gradients stay light enough for the body text at every moment of
// their cycle, and are drawn from the first frame a page is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EffectsRig.h"
#include "effects/PageGradients.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace {

using engine::Color;

// WCAG relative luminance and contrast ratio.
float Linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float RelativeLuminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(PageGradientsTest, EveryCornerKeepsTheTextReadableThroughTheCycle) {
    const Color text = Color::FromHex(0x1E2430), secondary = Color::FromHex(0x667085);
    for (effects::PageTone tone : {effects::PageTone::Plain, effects::PageTone::PrimaryTop}) {
        VertexColorGradient g = effects::PageGradient(tone);
        ASSERT_EQ(g.vertex.size(), 4u);
        for (int step = 0; step <= 40; ++step) {
            const float t = static_cast<float>(step) / 40.0f;
            const auto& corners = g.Evaluate(t);
            for (const Color& c : corners) {
                EXPECT_GE(Contrast(c, text), 12.5f) << "t " << t;
                // Secondary text is caption-sized or larger; on the plain page it has 4.6.
                EXPECT_GE(Contrast(c, secondary), 4.1f) << "t " << t;
                EXPECT_EQ(c.a, 1.0f);
            }
            EXPECT_EQ(corners[1], Color::FromHex(0xF4F6FA)) << "bottom-left stays the page colour";
        }
        // The loop closes: no jump when the cycle wraps.
        EXPECT_EQ(VertexColorGradient(g).Evaluate(0), VertexColorGradient(g).Evaluate(1));
    }
}

TEST(PageGradientsTest, APageIsCoveredFromItsFirstFrame) {
    effects_test::Rig rig;
    engine::SceneObject& page = rig.canvasObject->CreateChild("Page");
    page.SetActive(false);
    page.AddComponent<engine::ui::UINode>().Stretch();
    effects::AddPageGradient(page, effects::PageTone::PrimaryTop);
    page.SetActive(true);
    rig.Frames(1);
    EXPECT_LE(
        presentation_test::ColorDistance(rig.Shot().ColorAt(4, 1275), Color::FromHex(0xF4F6FA)), 2);
    EXPECT_LE(presentation_test::ColorDistance(rig.Shot().ColorAt(4, 4), Color::FromHex(0xE1EAFC)),
              3);
}

}  // namespace
