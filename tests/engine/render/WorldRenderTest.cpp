// World drawing: cameras with culling masks into render targets, global shader
// values, particles, and a render target shown as a raw picture.
#include <gtest/gtest.h>

#include "engine/render/ShaderGlobals.h"
#include "engine/render/World2D.h"
#include "tests/support/Headless.h"

namespace {

using engine::Color;
using engine::SceneObject;
using presentation_test::ColorDistance;
using presentation_test::Headless;
namespace render = engine::render;

TEST(WorldRender, CameraDrawsOnlyItsLayersIntoItsTarget) {
    Headless h;
    // Global values are shared by the whole process. Resetting them here and at the end keeps
    // another test's values out and leaves none behind.
    render::Shader::ResetGlobals();
    SceneObject& bg = h.program.world().CreateObject("Bg");
    bg.AddComponent<render::WorldNode>();
    auto& green = bg.AddComponent<render::WorldSprite>();
    green.layer = 1;
    green.size = {1000, 1000};
    green.color = Color::FromHex(0x1FA463);
    SceneObject& other = h.program.world().CreateObject("Other");
    other.AddComponent<render::WorldNode>();
    auto& red = other.AddComponent<render::WorldSprite>();
    red.layer = 2;
    // Red has the highest order and covers the same area, so it would hide everything if the mask
    // let its layer through.
    red.sortingOrder = 10;
    red.size = {1000, 1000};
    red.color = Color::FromHex(0xE0453A);
    // Dirt that follows a global value.
    SceneObject& dirt = h.program.world().CreateObject("Dirt");
    dirt.AddComponent<render::WorldNode>().position = {0, 0, 0};
    auto& spot = dirt.AddComponent<render::WorldSprite>();
    spot.layer = 1;
    spot.sortingOrder = 5;
    // Centred on the world's origin, the spot covers x 90 to 110 of the 200 wide target. The probe
    // at (100, 80) hits it and the one at (20, 20) misses it.
    spot.size = {20, 20};
    spot.color = Color::FromHex(0x000000);
    // The spot's alpha follows this value. It reads as 0 until it is set, which leaves the green
    // visible.
    spot.alphaFromGlobal = render::Shader::PropertyToID("_CutoutDirt");

    SceneObject& camObj = h.program.world().CreateObject("Camera");
    auto& cam = camObj.AddComponent<render::Camera>();
    // Bit n stands for layer n: 1u << 1 lets layer 1 through and leaves out layer 2, whose bit is
    // 1u << 2.
    cam.cullingMask = 1u << 1;
    cam.target = std::make_shared<render::RenderTarget>(200, 160);
    cam.zoom = 8;  // 160 pixels show 160 units

    SceneObject& view = h.Node("View", 0, 0, 200, 160, false);
    auto& raw = view.AddComponent<engine::ui::RawImage>();
    // The picture and the camera share the target. Both are 200 by 160, so a point in the view is
    // the same pixel in the target.
    raw.texture = cam.target;
    h.program.Frame();
    const auto shot = h.Shot();
    EXPECT_EQ(ColorDistance(shot.ColorAt(20, 20), Color::FromHex(0x1FA463)), 0);   // layer 1 drawn
    EXPECT_EQ(ColorDistance(shot.ColorAt(100, 80), Color::FromHex(0x1FA463)), 0);  // dirt value 0
    EXPECT_EQ(ColorDistance(shot.ColorAt(400, 400), Color::FromHex(0xDDE2EA)),
              0);  // no screen camera

    render::Shader::SetGlobalFloat("_CutoutDirt", 1.0f);
    h.program.Frame();
    EXPECT_EQ(ColorDistance(h.Shot().ColorAt(100, 80), Color::FromHex(0x000000)), 0);
    EXPECT_FLOAT_EQ(render::Shader::GetGlobalFloat(render::Shader::PropertyToID("_CutoutDirt")),
                    1.0f);

    // Moving the camera moves the view.
    cam.position = {-590, 0};
    // At one unit a pixel the view now spans x -690 to -490. The green ends at -500, so pixel 20,
    // at -670, lies beyond it.
    h.program.Frame();
    EXPECT_EQ(ColorDistance(h.Shot().ColorAt(20, 80), Color::FromHex(0xF4F6FA)),
              0);  // the clear colour
    render::Shader::ResetGlobals();
}

TEST(WorldRender, ParticlesLiveWhilePlayingAndFadeOut) {
    Headless h;
    SceneObject& o = h.program.world().CreateObject("Fx");
    o.AddComponent<render::WorldNode>();
    auto& p = o.AddComponent<render::ParticleEmitter>();
    p.startColor.colorKeys = {{Color::FromHex(0xF5A524), 0}, {Color::FromHex(0xF5A524), 1}};
    p.rate = 60;
    p.lifetime = 0.5f;
    // At 60 a second and half a second of life, about 30 particles can be alive at once.
    h.Frames(20);
    EXPECT_GT(p.aliveCount(), 5u);
    p.Stop();
    h.Frames(60);
    EXPECT_EQ(p.aliveCount(), 0u);
    // Emit adds particles at once, even on a stopped emitter and without a frame in between.
    p.Emit(3);
    EXPECT_EQ(p.aliveCount(), 3u);
}

}  // namespace
