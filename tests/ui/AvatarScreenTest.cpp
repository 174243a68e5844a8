// The avatar editor screen as the game composes it: the close-up camera's layers, the
// chooser's camera masks, the characters in the world, and a player choosing and
// dressing the man by tapping, with screenshots of what the cameras drew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Layers.h"
#include "engine/render/World2D.h"
#include "engine/ui/Controls.h"
#include "tests/support/Headless.h"
#include "ui/AvatarColorGroup.h"
#include "ui/AvatarEditorScreen.h"
#include "ui/AvatarFigure.h"
#include "ui/ItenCamera.h"
#include "ui/OnDemandCameras.h"
#include "ui/Strings.h"
#include "ui/UIAvatarSelector.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::render::ObjectLayer;
using L = UI::AvatarLayers;
namespace render = engine::render;

render::WorldSprite& SpriteOn(SceneObject& o, int layer) {
    auto& s = o.AddComponent<render::WorldSprite>();
    s.layer = layer;
    return s;
}

TEST(ItenCameraTest, LayersOfTargetsAndTheirRestore) {
    engine::World world;
    // Two targets whose drawables sit below them, one of them on an inactive child.
    SceneObject& a = world.CreateObject("A");
    a.AddComponent<render::WorldNode>().position = {40, 50, 0};
    SceneObject& aParts = a.CreateChild("Parts");
    SceneObject& aHidden = aParts.CreateChild("Hidden");
    aHidden.SetActive(false);
    auto& aSprite = SpriteOn(aHidden, 3);
    auto& aOwn = SpriteOn(aParts, 3);
    SceneObject& b = world.CreateObject("B");
    b.AddComponent<render::WorldNode>().position = {-70, 10, 0};
    SceneObject& bParts = b.CreateChild("Parts");
    auto& bSprite = SpriteOn(bParts.CreateChild("S"), 5);
    EXPECT_EQ(ObjectLayer(aParts), 3);
    EXPECT_EQ(ObjectLayer(b), 5);  // found below
    EXPECT_EQ(ObjectLayer(world.CreateObject("Empty")), 0);

    SceneObjectVar target;
    SceneObject& rig = world.CreateObject("CloseUp");
    rig.SetActive(false);
    auto& node = rig.AddComponent<render::WorldNode>();
    SceneObject& camera = rig.CreateChild("Camera");
    SpriteOn(camera, 9);  // the close-up layer is what the rig draws
    auto& closeUp = rig.AddComponent<ItenCamera>();
    closeUp.targetObj = &target;
    closeUp.itenCamera = &camera;
    rig.SetActive(true);
    EXPECT_FALSE(camera.activeSelf());

    target.Value(&aParts);
    EXPECT_EQ(closeUp.originalLayer, 3);
    EXPECT_EQ(aSprite.layer, 9);  // inactive descendants too
    EXPECT_EQ(aOwn.layer, 9);
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(node.worldPosition().x, 40);  // at the target's parent
    EXPECT_EQ(node.worldPosition().y, 50);

    // Another target: the first goes back, the new one comes forward.
    target.Value(&bParts);
    EXPECT_EQ(aSprite.layer, 3);
    EXPECT_EQ(bSprite.layer, 9);
    EXPECT_EQ(node.worldPosition().x, -70);

    // None: hidden, and the target returns to the first target's layer, not its own.
    target.Value(nullptr);
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_EQ(bSprite.layer, 3);
    EXPECT_EQ(closeUp.target, nullptr);
    // A second none leaves objects that moved on alone.
    bSprite.layer = 7;
    target.Value(nullptr);
    EXPECT_EQ(bSprite.layer, 7);

    // Inactive: no longer listening.
    rig.SetActive(false);
    target.Value(&aParts);
    EXPECT_EQ(aOwn.layer, 3);
}

TEST(ItenCameraTest, ApplyLayerReachesEveryDescendantThenTheParent) {
    engine::World world;
    SceneObject& parent = world.CreateObject("P");
    auto& own = SpriteOn(parent, 1);
    SceneObject& child = parent.CreateChild("C");
    auto& c1 = SpriteOn(child, 1);
    auto& c2 = SpriteOn(child, 2);  // every drawable of an object
    auto& deep = SpriteOn(child.CreateChild("D"), 4);
    ItenCamera::ApplyLayerToAllChildren(parent, 12);
    for (const render::WorldSprite* s : {&own, &c1, &c2, &deep}) {
        EXPECT_EQ(s->layer, 12);
    }
}

TEST(AvatarColorGroupTest, FollowsItsPaletteWhileActiveAndChecksItsSprites) {
    engine::World world;
    engine::LogCapture log;
    ColorGroup palette;
    palette.name = "hair";
    palette.colors = {Color::FromHex(0x111111), Color::FromHex(0x2F6FEB), Color::FromHex(0xE0453A)};
    palette.defaultColor = 2;
    SceneObject& o = world.CreateObject("Figure");
    o.SetActive(false);
    auto& front = SpriteOn(o.CreateChild("hair_front"), 0);
    auto& back = SpriteOn(o.CreateChild("hair_back"), 0);
    auto& paint = o.AddComponent<AvatarColorGroup>();
    paint.colorGroup = &palette;
    paint.applyTo = {&front, &back, &front};
    palette.Index(1);  // chosen while inactive: shown once active
    o.SetActive(true);
    EXPECT_EQ(front.color, palette.colors[1]);
    palette.Index(0);
    EXPECT_EQ(back.color, palette.colors[0]);

    paint.ApplyTest();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "0 2 are equals. hair_front hair"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(back.color, palette.colors[2]);  // the default colour

    o.SetActive(false);
    palette.Index(1);
    EXPECT_EQ(front.color, palette.colors[2]);
    EXPECT_TRUE(palette.OnSetSelected.Empty());
}

TEST(AvatarColorGroupTest, EveryPainterOfAPaletteFollowsIt) {
    engine::World world;
    ColorGroup palette;
    palette.colors = {Color::FromHex(0x111111), Color::FromHex(0x2F6FEB), Color::FromHex(0xE0453A)};
    // Two figures showing the same palette, as the status page and the editor do.
    std::vector<render::WorldSprite*> sprites;
    std::vector<SceneObject*> figures;
    for (const char* name : {"Status", "Editor"}) {
        SceneObject& o = world.CreateObject(name);
        o.SetActive(false);
        auto& paint = o.AddComponent<AvatarColorGroup>();
        paint.colorGroup = &palette;
        sprites.push_back(&SpriteOn(o.CreateChild("hair"), 0));
        paint.applyTo = {sprites.back()};
        o.SetActive(true);
        figures.push_back(&o);
    }
    palette.Index(1);
    EXPECT_EQ(sprites[0]->color, palette.colors[1]);
    EXPECT_EQ(sprites[1]->color, palette.colors[1]);

    figures[1]->SetActive(false);  // one stops; the other still follows
    palette.Index(2);
    EXPECT_EQ(sprites[0]->color, palette.colors[2]);
    EXPECT_EQ(sprites[1]->color, palette.colors[1]);
    figures[0]->SetActive(false);
    EXPECT_TRUE(palette.OnSetSelected.Empty());
}

std::filesystem::path OutDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("nuv_avatar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The game's assets, made before the program so they outlive its objects.
struct Assets {
    IntVar coreState;
    IntVar avatarSelection;
    IntPtrVar avatarPointer;
    StringVar avatarConfiguration;
    StringVar nickname;
    UI::Strings strings = UI::Strings::Load("pt-BR");
};

struct Screen : Assets, presentation_test::Headless {
    UI::AvatarEditorScreen editor;
    int done = 0;

    Screen() {
        nickname = "Zé \"Rocha\"";
        editor = UI::BuildAvatarEditorScreen(
            *canvasObject, program.world(), strings,
            {&coreState, &avatarSelection, &avatarPointer, &avatarConfiguration, &nickname},
            NUV_CONTENT_DIR);
        if (editor.page) {
            editor.onDone->AddListener([this] { ++done; });
            editor.selector->Init();
        }
    }
    void Open() {
        coreState = UI::ToInt(UI::CoreState::AvatarSelection);
        Frames(40);
    }
    SceneObject& At(const std::string& path) {
        SceneObject* o = canvasObject->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *canvasObject;
    }
    // Taps a node as a player would, refusing hidden ones as the script runner does.
    void TapPath(const std::string& path) {
        SceneObject& o = At(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path;
        Tap(o.GetComponent<engine::ui::UINode>()->screenCenter());
    }
    const engine::SceneObject* Parts(const UI::AvatarFigure& figure, std::size_t group) {
        return figure.groups.at(group).parts;
    }
    // Pixels of a node's rectangle within `tolerance` of a colour.
    static int Count(const render::Image& shot, const SceneObject& o, Color colour, int tolerance) {
        const auto r = o.GetComponent<engine::ui::UINode>()->canvasRect();
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                n += presentation_test::ColorDistance(shot.ColorAt(x, y), colour) <= tolerance;
            }
        }
        return n;
    }
};

TEST(AvatarScreenTest, SelectionSwitchesMasksLayersAndTheActiveCharacter) {
    Screen s;
    ASSERT_NE(s.editor.page, nullptr);
    s.Frames(1);
    UI::UIAvatarSelector& sel = *s.editor.selector;
    int submitted = 0;
    sel.onSubmit.AddListener([&] { ++submitted; });
    s.Open();
    struct Case {
        int selection;
        std::uint32_t left, right;
        int womanLayer, manLayer;
        AvatarConfigurator* active;
    } cases[] = {
        {2, sel.normalLeft, sel.avatarRight, L::SUPPORT_WOMAN, L::AVATAR, s.editor.man},
        {1, sel.avatarLeft, sel.normalRight, L::AVATAR, L::SUPPORT_MAN, s.editor.woman},
        {0, sel.avatarLeft, sel.normalRight, L::AVATAR, L::SUPPORT_MAN, s.editor.woman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        s.avatarSelection = c.selection;
        EXPECT_EQ(sel.cameraLeft->cullingMask, c.left);
        EXPECT_EQ(sel.cameraRight->cullingMask, c.right);
        EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.womanFigure, 1)), c.womanLayer);
        EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.manFigure, 4)), c.manLayer);
        EXPECT_EQ(s.avatarPointer.Get<AvatarConfigurator>().get(), c.active);
    }
    // Only the chosen character's camera sees the highlight.
    EXPECT_NE(sel.avatarLeft & L::Bit(L::HIGHLIGHT), 0u);
    EXPECT_EQ(sel.normalRight & L::Bit(L::HIGHLIGHT), 0u);

    sel.SelectAvatar(2);
    EXPECT_EQ(s.avatarSelection.Value(), 2);
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(s.editor.editor->activeSelf());
}

TEST(AvatarScreenTest, ChooseTheManDressHimAndContinue) {
    Screen s;
    ASSERT_NE(s.editor.page, nullptr);
    SceneObject& portraitFrame = s.Node("Portrait", 232, 40, 256, 256, false);
    SceneObject& portrait = UI::BuildAvatarPortrait(portraitFrame, s.editor, 256, 256);
    s.Open();
    const auto dir = OutDir();
    ASSERT_TRUE(s.program.Screenshot((dir / "avatar_chooser.png").string()));
    auto shot = s.Shot();
    // Both characters are drawn (skin, clothes), the woman in her ring until a choice.
    const Color womanTop = Color::FromHex(0x2F6FEB) * Color::FromHex(0xEEEEEE);
    EXPECT_GT(Screen::Count(shot, s.At("AvatarSelection/Woman/Figure"), womanTop, 24), 1500);
    EXPECT_GT(Screen::Count(shot, s.At("AvatarSelection/Man/Figure"), womanTop, 24), 1500);
    const Color glow = Color::FromHex(0xDDE6F8);
    EXPECT_GT(Screen::Count(shot, s.At("AvatarSelection/Woman/Figure"), glow, 3), 2000);
    EXPECT_LT(Screen::Count(shot, s.At("AvatarSelection/Man/Figure"), glow, 3), 50);

    // The player, through the paths automation scripts use: the man; his hair, curly,
    // in a colour; the apron in green.
    const auto result = engine::automation::ScriptRunner(s.program).Run(
        "tap AvatarSelection/Man\n"
        "expect-visible AvatarSelection/Editor/Groups/B5\n"
        "tap AvatarSelection/Editor/Groups/B1\n"
        "expect-visible AvatarSelection/Editor/Items/B2\n"
        "tap AvatarSelection/Editor/Items/B1\n"
        "tap AvatarSelection/Editor/Colours/C4\n"
        "tap AvatarSelection/Editor/Groups/B2\n"
        "expect-text AvatarSelection/Editor/PanelTitle Parte de cima\n"
        "tap AvatarSelection/Editor/Items/B2\n"
        "tap AvatarSelection/Editor/Colours/C1\n"
        "expect-visible AvatarSelection/Editor/Stage/CloseUp\n");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    EXPECT_EQ(s.avatarSelection.Value(), 2);
    EXPECT_FALSE(s.At("AvatarSelection/Man").activeInHierarchy());
    EXPECT_FALSE(s.editor.woman->gameObject().activeSelf());  // only the chosen one
    EXPECT_FALSE(s.At("AvatarSelection/Editor/Items/B3").activeInHierarchy());  // 3 styles
    EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.manFigure, 2)), L::CLOSE_UP);
    EXPECT_TRUE(s.At("AvatarSelection/Editor/Stage/CloseUp").activeInHierarchy());

    // The world figure shows the chosen items in their colours.
    const auto& hair = s.editor.manFigure->groups[1];
    EXPECT_TRUE(hair.items[1]->activeSelf());
    EXPECT_FALSE(hair.items[0]->activeSelf());
    const Color green = Color::FromHex(0x1FA463);
    const SceneObject* apron = s.editor.manFigure->groups[2].items[2]->children().at(0).get();
    EXPECT_EQ(apron->GetComponent<render::WorldSprite>()->color, green);

    // Nothing changes: the cameras do not draw again.
    s.Frames(2);
    const std::size_t drawn = s.editor.cameras->renderCount();
    s.Frames(5);
    EXPECT_EQ(s.editor.cameras->renderCount(), drawn);

    ASSERT_TRUE(s.program.Screenshot((dir / "avatar_editor.png").string()));
    shot = s.Shot();
    const Color apronShade = green * Color::FromHex(0xEEEEEE);
    EXPECT_GT(Screen::Count(shot, s.At("AvatarSelection/Editor/Stage/Figure"), apronShade, 24),
              2000);
    EXPECT_GT(
        Screen::Count(shot, s.At("AvatarSelection/Editor/Stage/CloseUp/Part"), apronShade, 24),
        1000);

    // Back at the chooser the close-up part is on the man's layer again; he is still
    // dressed when chosen again.
    s.TapPath("AvatarSelection/Editor/Back");
    EXPECT_TRUE(s.At("AvatarSelection/Woman").activeInHierarchy());
    EXPECT_FALSE(s.At("AvatarSelection/Editor/Stage/CloseUp").activeInHierarchy());
    EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.manFigure, 2)), L::AVATAR);
    s.TapPath("AvatarSelection/Man");
    s.TapPath("AvatarSelection/Editor/Groups/B2");
    s.TapPath("AvatarSelection/Editor/Done");
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.manFigure, 2)), L::AVATAR);
    const auto config = nlohmann::json::parse(s.avatarConfiguration.Value());
    EXPECT_EQ(config.at("nickname"), "Zé \"Rocha\"");
    EXPECT_EQ(config.at("sex"), "male");
    EXPECT_EQ(config.at("configs").at("Hair").at("name"), "Curly");
    EXPECT_EQ(config.at("configs").at("Hair").at("color"), "#B5452E");
    EXPECT_EQ(config.at("configs").at("Top").at("name"), "Apron");
    EXPECT_EQ(config.at("configs").at("Top").at("color"), "#1FA463");

    // The portrait on another page follows the chosen, dressed man.
    s.coreState = UI::ToInt(UI::CoreState::Status);
    s.Frames(40);
    ASSERT_TRUE(s.program.Screenshot((dir / "avatar_portrait.png").string()));
    shot = s.Shot();
    EXPECT_GT(Screen::Count(shot, portrait, apronShade, 24), 800);

    // The screen opens on the chooser again; choosing the woman moves him aside.
    s.Open();
    EXPECT_FALSE(s.editor.editor->activeInHierarchy());
    s.TapPath("AvatarSelection/Woman");
    EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.manFigure, 2)), L::SUPPORT_MAN);
    EXPECT_EQ(ObjectLayer(*s.Parts(*s.editor.womanFigure, 2)), L::AVATAR);
    s.TapPath("AvatarSelection/Editor/Done");
    EXPECT_NE(s.avatarConfiguration.Value().find("\"sex\":\"female\""), std::string::npos);
}

TEST(AvatarScreenTest, MissingContentGivesNoScreenAndAReason) {
    engine::LogCapture log;
    Assets a;
    presentation_test::Headless h;
    const auto editor = UI::BuildAvatarEditorScreen(
        *h.canvasObject, h.program.world(), a.strings,
        {&a.coreState, &a.avatarSelection, &a.avatarPointer, &a.avatarConfiguration, &a.nickname},
        "/nonexistent/content");
    EXPECT_EQ(editor.page, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/content/avatar/avatar.json"));
    SceneObject& portrait = UI::BuildAvatarPortrait(*h.canvasObject, editor, 100, 100);
    EXPECT_FALSE(portrait.activeSelf());
    h.Frames(2);
}

}  // namespace
