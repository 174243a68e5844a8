// Render targets made for the screen and handed to cameras and pictures; a camera drawn
// once after its first frame; the screen's aspect in a variable and nodes following it.
#include <gtest/gtest.h>

#include "EffectsRig.h"
#include "effects/RenderTextures.h"
#include "effects/ScreenAspect.h"
#include "effects/UpdateCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/World2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"

namespace {

using effects_test::Rig;
using engine::SceneObject;
using TargetPtr = std::shared_ptr<engine::render::RenderTarget>;

// Runs the effect components inside a Rig, stepping frames and checking what reaches the variable,
// camera, picture or node they are wired to. Variables carry the data: DynamicRenderTexture and
// AspectChange set them, and ValueSet tells the followers, which copy the value on without waiting
// for a frame. Where a component reads its fields on being enabled, its object is kept inactive
// until the wiring is done. Variables are declared before the Rig, so they are destroyed after the
// components that point to them.
TEST(DynamicRenderTextureTest, MakesASquareTargetOfTheScreenWidthTimesTheScale) {
    // The side is the Rig's default width of 720 times the scale, so 0.25 gives 180. The target's
    // name is textureName, a space and the scale without trailing zeros.
    struct Case {
        float scale;
        int side;
        const char* name;
    } cases[] = {
        {1, 720, "StoreView 1"}, {0.5f, 360, "StoreView 0.5"}, {0.25f, 180, "StoreView 0.25"}};
    for (const Case& c : cases) {
        RenderTextureVar var;  // assets outlive the scene
        Rig rig;
        int sets = 0;
        var.ValueSet += Delegate<TargetPtr>([&](const TargetPtr&) { ++sets; });
        SceneObject& o = rig.program.world().CreateObject("Texture");
        auto& maker = o.AddComponent<DynamicRenderTexture>();
        // The object is already active here, but the fields are still set in time because the
        // target is made in the first frame and not when the component is added.
        maker.renderTextureObj = &var;
        maker.textureName = "StoreView";
        maker.scale = c.scale;
        rig.Frames(3);
        // Stops the test before the lines below dereference an empty pointer.
        ASSERT_TRUE(var.Value()) << c.scale;
        EXPECT_EQ(var.Value()->width(), c.side);
        EXPECT_EQ(var.Value()->height(), c.side);
        EXPECT_EQ(var.Value()->name(), c.name);
        EXPECT_EQ(sets, 1) << "made once, at the first frame";
    }
}

TEST(DynamicRenderTextureTest, WaitsToBeAskedAndRefusesATargetWithNoPixels) {
    engine::LogCapture log;
    RenderTextureVar var;
    Rig rig;
    SceneObject& o = rig.program.world().CreateObject("Texture");
    auto& maker = o.AddComponent<DynamicRenderTexture>();
    maker.renderTextureObj = &var;
    maker.applyOnStart = false;
    rig.Frames(2);
    EXPECT_FALSE(var.Value());
    // 720 × 0 leaves no pixels, so the variable stays empty and a warning is logged.
    maker.Calculate(0);
    EXPECT_FALSE(var.Value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no render target"));
    // The argument is the scale, so 2 × 720 gives 1440. A direct call works even though
    // applyOnStart is off.
    maker.Calculate(2);
    ASSERT_TRUE(var.Value());
    EXPECT_EQ(var.Value()->width(), 1440);
}

TEST(RenderTextureWiringTest, PictureAndCameraFollowTheVariableWhileActive) {
    RenderTextureVar var;
    Rig rig;
    auto first = std::make_shared<engine::render::RenderTarget>(64, 64, "first");
    var.Value(first);

    SceneObject& holder = rig.program.world().CreateObject("Wiring");
    // Both components subscribe when enabled, so their pointers have to be set before the holder
    // becomes active.
    holder.SetActive(false);
    SceneObject& pictureObj = rig.canvasObject->CreateChild("View");
    pictureObj.AddComponent<engine::ui::UINode>().Place(0, 0, 64, 64);
    auto& picture = pictureObj.AddComponent<engine::ui::RawImage>();
    SceneObject& camObj = rig.program.world().CreateObject("Camera");
    auto& cam = camObj.AddComponent<engine::render::Camera>();
    auto& toPicture = holder.AddComponent<RenderTextureToRawImage>();
    toPicture.renderTextureObj = &var;
    toPicture.rawImageTarget = &picture;
    auto& toCamera = holder.AddComponent<RenderTextureVarToCamera>();
    toCamera.renderTextureObj = &var;
    toCamera.cameraTarger = &cam;
    holder.SetActive(true);
    // No frame has run: enabling copies the value the variable already holds, besides subscribing
    // to later ones.
    EXPECT_EQ(picture.texture, first);
    EXPECT_EQ(cam.target, first);

    auto second = std::make_shared<engine::render::RenderTarget>(32, 32, "second");
    var.Value(second);
    EXPECT_EQ(picture.texture, second);
    EXPECT_EQ(cam.target, second);

    // No target published: the camera keeps drawing into its last one, not on the screen.
    var.Value(nullptr);
    EXPECT_EQ(picture.texture, nullptr);
    EXPECT_EQ(cam.target, second);

    // Disabling unsubscribes both components, so the value set next reaches neither the picture
    // nor the camera.
    holder.SetActive(false);
    var.Value(first);
    EXPECT_EQ(picture.texture, nullptr);
    EXPECT_EQ(cam.target, second);
    // A count of zero shows that the listeners are gone, not merely ignoring the value.
    EXPECT_EQ(var.ValueSet.Count(), 0u);
}

// A drawable that counts how often a camera drew it.
struct CountingDrawable : engine::render::WorldDrawable {
    int draws = 0;
    void Draw(engine::render::DrawBatch&, const engine::render::Affine2D&) override { ++draws; }
};

TEST(UpdateCameraTest, DrawsAnOnDemandCameraOnceAfterItsFirstFrame) {
    // The run with the flag off is the control: it shows that the camera does not draw by itself,
    // so the one draw in the other run comes from UpdateCamera.
    for (bool after : {true, false}) {
        Rig rig;
        SceneObject& scene = rig.program.world().CreateObject("Scene");
        scene.AddComponent<engine::render::WorldNode>();
        auto& drawable = scene.AddComponent<CountingDrawable>();
        // Must match the bit in the camera's cullingMask, 1 << 3, or the camera would skip the
        // drawable and the count would stay 0 in both runs.
        drawable.layer = 3;
        SceneObject& camObj = rig.program.world().CreateObject("Camera");
        camObj.SetActive(false);
        auto& cam = camObj.AddComponent<engine::render::Camera>();
        cam.continuous = false;
        cam.cullingMask = 1u << 3;
        cam.target = std::make_shared<engine::render::RenderTarget>(64, 64, "shot");
        auto& update = camObj.AddComponent<UpdateCamera>();
        update.cam = &cam;
        update.updateAfterFirstFrame = after;
        camObj.SetActive(true);
        rig.Frames(1);
        EXPECT_EQ(drawable.draws, 0) << "not within the first frame";
        // Five more frames tell a single draw from one draw per frame.
        rig.Frames(5);
        EXPECT_EQ(drawable.draws, after ? 1 : 0);
    }
}

TEST(AspectChangeTest, SetsTheRatioOnceAndAgainOnlyWhenTheSizeChanges) {
    FloatVar aspect;
    Rig rig(1080, 1920);
    std::vector<float> seen;
    // Records each set, even one that repeats the old value, so the length of the list is the
    // number of sets.
    aspect.ValueSet += Delegate<float>([&](const float& v) { seen.push_back(v); });
    SceneObject& o = rig.program.world().CreateObject("Aspect");
    o.SetActive(false);
    auto& watcher = o.AddComponent<AspectChange>();
    watcher.aspect = &aspect;
    o.SetActive(true);
    rig.Frames(10);
    // 1080 / 1920 is 0.5625, which a float holds exactly, so comparing for equality is sound. Ten
    // frames gave one entry because the size stayed the same.
    EXPECT_EQ(seen, std::vector<float>{0.5625f}) << "from the 1080 × 1920 surface";
    EXPECT_EQ(watcher.w, 1080);
    EXPECT_EQ(watcher.h, 1920);

    effects::ScreenSize size{1080, 1920};
    // Replaces the source of the size. It reads the local by reference, so assigning to size is
    // seen in the next frame. The first value equals the stored 1080 × 1920 and causes no set.
    watcher.screenSize = [&] { return size; };
    rig.Frames(3);
    EXPECT_EQ(seen.size(), 1u);
    size = {1920, 1080};  // turned to landscape
    rig.Frames(3);
    EXPECT_EQ(seen, (std::vector<float>{0.5625f, 1920.0f / 1080.0f}));
    size = {1920, 0};  // minimised: no ratio, and the next real size counts as new
    rig.Frames(3);
    EXPECT_EQ(seen.size(), 2u);
    size = {1920, 1080};
    rig.Frames(1);
    // The third entry repeats 1920 / 1080: the zero height made the watcher forget the earlier
    // size, so the same size is announced again.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ScaleToAspectTest, StretchesTheNodeWidthWhileActive) {
    FloatVar aspect(0.5f);
    Rig rig;
    SceneObject& o = rig.program.world().CreateObject("Backdrop");
    o.SetActive(false);
    auto& node = o.AddComponent<engine::render::WorldNode>();
    // Three different numbers show that x alone is replaced, and replaced rather than multiplied:
    // 3 becomes 0.5, not 1.5.
    node.scale = {3, 4, 5};
    auto& follower = o.AddComponent<ScaleToAspect>();
    follower.aspect = &aspect;
    o.SetActive(true);
    EXPECT_EQ(node.scale, (engine::Vector3{0.5f, 4, 5}));
    aspect = 1.75f;
    EXPECT_EQ(node.scale, (engine::Vector3{1.75f, 4, 5}));
    o.SetActive(false);
    aspect = 2.0f;
    // The variable is now 2, but the disabled follower leaves the last width in place.
    EXPECT_EQ(node.scale.x, 1.75f);
}

}  // namespace
