// The avatar editor on a headless canvas: the panels linked by pointer variables,
// and the character drawn from its tinted parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/ui/Controls.h"
#include "tests/support/Headless.h"
#include "ui/AvatarEditor.h"

namespace {

using engine::Color;

// Builds the editor by hand: rows of buttons, the drawn figure and three panel components that
// reach each other only through the shared pointer variables. Tests tap the buttons and read the
// counters and the configurator.
struct Editor : presentation_test::Headless {
    GameData::AvatarContent content =
        GameData::AvatarContent::Load(NUV_CONTENT_DIR "/avatar/avatar.json");
    IntPtrVar avatarPointer, itensArray, colorArray;
    AvatarConfigurator* woman = nullptr;
    UI::UIAvatarGroups* groups = nullptr;
    UI::UIAvatarItens* items = nullptr;
    UI::UIColorButtons* colours = nullptr;
    UI::AvatarView* view = nullptr;
    engine::SceneObject* panelsObject = nullptr;
    // Raised by the panels' events. Activating the panels may already raise some, so the test
    // mostly compares with a value taken just before a tap.
    int itemsClosed = 0, coloursClosed = 0, coloursShown = 0;
    std::map<std::string, std::shared_ptr<engine::render::Picture>> icons;

    std::shared_ptr<engine::render::Picture> Icon(const std::string& path) {
        // Indexing adds an empty entry for a new path. An empty path stays null, and a path that
        // is still null is loaded again at the next call.
        auto& p = icons[path];
        if (!p && !path.empty()) {
            p = engine::render::Picture::Load(NUV_CONTENT_DIR "/" + path);
        }
        return p;
    }

    UI::UIAnimatedImageButton& Button(engine::SceneObject& row, int k, float size) {
        // Buttons stand 12 apart with a margin of 12. In a row 672 wide, seven of size 84 end at
        // 12 + 6 * 96 + 84 = 672, and six of size 100 at 12 + 5 * 112 + 100 = 672, so one more of
        // either would stick out.
        auto& o = Node(row, "B" + std::to_string(k), 12 + k * (size + 12), 12, size, size, false);
        auto& face = o.AddComponent<engine::ui::Image>();
        face.shape = engine::ui::Shape::RoundedRect;
        face.cornerRadius = 18;
        face.color = Color::White();
        auto& b = o.AddComponent<UI::UIAnimatedImageButton>();
        auto& pic = Node(o, "Icon", 6, 6, size - 12, size - 12, false);
        b.image = &pic.AddComponent<engine::ui::Image>();
        b.image->preserveAspect = true;
        // The icon covers most of the face, so it must let taps through to the button.
        b.image->raycastTarget = false;
        b.image->color = Color::FromHex(0x8A94A6);
        auto& button = o.AddComponent<engine::ui::Button>();
        button.normalColor = Color::White();
        button.pressedColor = Color::FromHex(0xDDE6F8);
        button.Refresh();
        // b is a reference to the component, so the listener still reaches it after this function
        // has returned.
        button.onClick.AddListener([&b] { b.OnClick(); });
        b.SetSelected(false);
        return b;
    }

    Editor() {
        auto& page = Node("Page", 0, 0, 720, 1280, false);
        page.AddComponent<engine::ui::Image>().color = Color::FromHex(0xF4F6FA);
        auto& configurator = program.world().CreateObject("Woman");
        woman = &configurator.AddComponent<AvatarConfigurator>();
        woman->options = content.characters.at("woman").groups;
        woman->ApplyDefaults();
        // A shared_ptr made from an empty one owns nothing: it gives out the address but never
        // deletes it. The configurator belongs to its scene object, and an owning pointer would
        // delete it a second time.
        avatarPointer.Set(std::shared_ptr<AvatarConfigurator>(std::shared_ptr<void>(), woman));

        auto& stage = Node(page, "Character", 168, 40, 384, 576, false);
        stage.AddComponent<engine::ui::Image>().color = Color::FromHex(0xFFFFFF);
        auto& figure = Node(stage, "Figure", 0, 0, 384, 576, false);
        view = &figure.AddComponent<UI::AvatarView>();
        // The view gets its avatar and character before Build. The character lies inside the
        // content member, which therefore has to stay in place as long as the view is used.
        view->avatar = woman;
        view->character = &content.characters.at("woman");
        view->Build(content, NUV_CONTENT_DIR, 384, 576);

        auto& groupRow = Node(page, "Groups", 24, 650, 672, 124, false);
        groupRow.AddComponent<engine::ui::Image>().color = Color::FromHex(0xE3E7EF);
        auto& itemRow = Node(page, "Items", 24, 800, 672, 124, false);
        itemRow.AddComponent<engine::ui::Image>().color = Color::FromHex(0xE3E7EF);
        auto& colourRow = Node(page, "Colours", 24, 950, 672, 100, false);
        colourRow.AddComponent<engine::ui::Image>().color = Color::FromHex(0xE3E7EF);

        auto& panels = program.world().CreateObject("Panels");
        panelsObject = &panels;
        // The panels stay inactive while their components are added and wired, so none of them
        // starts with unset pointers. They are switched on as the last step, once the listeners
        // are in place too.
        panels.SetActive(false);
        groups = &panels.AddComponent<UI::UIAvatarGroups>();
        items = &panels.AddComponent<UI::UIAvatarItens>();
        colours = &panels.AddComponent<UI::UIColorButtons>();
        groups->avatarPointer = &avatarPointer;
        // This sharing is the link between the panels: groups and items hold the same item
        // variable, and all three hold the same colour variable, so a value set by one reaches the
        // others.
        groups->itensArray = items->itensArray = &itensArray;
        groups->colorArray = items->colorArray = colours->colorArray = &colorArray;
        // This callback and the listeners below capture this, so an Editor must not be copied or
        // moved.
        groups->pictures = items->pictures = [this](const std::string& p) { return Icon(p); };
        for (int k = 0; k < 7; ++k)
            groups->buttonsGroup.push_back(&Button(groupRow, k, 84));
        for (int k = 0; k < 6; ++k)
            items->buttons.push_back(&Button(itemRow, k, 100));
        for (int k = 0; k < 8; ++k) {
            // Eight circles in steps of 82: the last starts at 14 + 7 * 82 = 588 and ends at 660,
            // inside the row's 672.
            auto& o = Node(colourRow, "C" + std::to_string(k), 14 + k * 82, 14, 72, 72, false);
            auto& img = o.AddComponent<engine::ui::Image>();
            img.shape = engine::ui::Shape::Circle;
            auto& c = o.AddComponent<UI::UIColorButton>();
            c.image = &img;
            auto& button = o.AddComponent<engine::ui::Button>();
            // The circle's image is there to show a palette colour, so the button must not tint it
            // when pressed.
            button.colorTransition = false;
            button.onClick.AddListener([&c] { c.OnClick(); });
            colours->buttons.push_back(&c);
        }
        items->onSelect.AddListener([this] { ++itemsClosed; });
        colours->onSelectColor.AddListener([this] { ++coloursClosed; });
        colours->onShow.AddListener([this] { ++coloursShown; });
        panels.SetActive(true);
    }
    // Runs before the members are destroyed. The scene belongs to the base and outlives the
    // pointer variables, so the panels must be switched off while those still exist.
    ~Editor() { panelsObject->SetActive(false); }
    // The component's object must have a UINode, as the result is used without a check.
    engine::Vector2 Centre(const engine::Component& c) {
        return c.gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
    }
};

std::filesystem::path OutDir() {
    // The process id keeps test processes that run side by side out of each other's folder. Calls
    // within one process get the same folder.
    auto dir =
        std::filesystem::temp_directory_path() / ("nuv_avatar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(AvatarEditorTest, GroupsItemsAndColoursByTapping) {
    Editor e;
    // Six groups and seven buttons: one hidden.
    int shown = 0;
    for (auto* b : e.groups->buttonsGroup)
        shown += b->gameObject().activeSelf();
    EXPECT_EQ(shown, 6);
    EXPECT_FALSE(e.groups->buttonsGroup[6]->gameObject().activeSelf());

    // The colour-only skin group opens the colours at once and closes the items.
    const int closedBefore = e.itemsClosed;
    // The group's button index is also its index in options: 0 is skin, 1 hair.
    e.Tap(e.Centre(*e.groups->buttonsGroup[0]));
    EXPECT_EQ(e.itemsClosed, closedBefore + 1);
    // An exact count, so it also shows that building the editor did not open the colours.
    EXPECT_EQ(e.coloursShown, 1);
    e.Tap(e.Centre(*e.colours->buttons[4]));
    // Skin has its palette on the group itself. Hair's is reached further down through
    // ActivePalette, once an item has been chosen.
    EXPECT_EQ(e.woman->options[0].colorGroup->Index(), 4);

    // Hair: the items, then an item with a palette opens the colours.
    e.Tap(e.Centre(*e.groups->buttonsGroup[1]));
    // One group shows as chosen: the tapped one.
    for (std::size_t k = 0; k < 6; ++k) {
        // The loop leaves out the hidden seventh button. The index in the message tells which
        // button failed.
        EXPECT_EQ(e.groups->buttonsGroup[k]->selected(), k == 1) << k;
    }
    EXPECT_TRUE(e.items->buttons[3]->gameObject().activeSelf());
    EXPECT_FALSE(e.items->buttons[4]->gameObject().activeSelf());  // four hair styles
    e.Tap(e.Centre(*e.items->buttons[1]));
    EXPECT_EQ(e.woman->options[1].index, 1);
    EXPECT_TRUE(e.items->buttons[1]->selected());
    EXPECT_FALSE(e.items->buttons[0]->selected());
    // Up by just one since the skin tap, although a colour, a group and an item have been tapped
    // in between.
    EXPECT_EQ(e.coloursShown, 2);
    e.Tap(e.Centre(*e.colours->buttons[4]));
    EXPECT_EQ(e.woman->options[1].ActivePalette()->Index(), 4);

    // Accessory "None" has no palette: the item panel closes, no colours open.
    e.Tap(e.Centre(*e.groups->buttonsGroup[5]));
    // Taken after the group tap, so that only events of the item tap are counted.
    const int closed = e.itemsClosed;
    const int coloursShownBefore = e.coloursShown;
    e.Tap(e.Centre(*e.items->buttons[0]));
    EXPECT_EQ(e.itemsClosed, closed + 1);
    EXPECT_EQ(e.coloursShown, coloursShownBefore);
    // From here to the screenshot the taps only dress the figure for the picture; nothing is
    // checked about them.
    e.Tap(e.Centre(*e.items->buttons[1]));  // glasses
    e.Tap(e.Centre(*e.colours->buttons[0]));
    e.Tap(e.Centre(*e.groups->buttonsGroup[2]));
    e.Tap(e.Centre(*e.items->buttons[2]));  // the apron
    e.Tap(e.Centre(*e.colours->buttons[1]));
    // Lets the last taps reach the drawn figure before the picture is taken.
    e.Frames(3);
    const auto path = OutDir() / "avatar_editor.png";
    ASSERT_TRUE(e.program.Screenshot(path.string()));
    std::printf("screenshot: %s\n", path.c_str());

    // A palette of one colour closes the colour panel at once.
    ColorGroup single;
    single.colors = {Color::White()};
    const int closedColours = e.coloursClosed;
    // Sets the variable directly instead of tapping, again with a pointer that owns nothing, since
    // the palette is a local. No frame runs before the check, so the panel has to close within
    // this call.
    e.colorArray.Set(std::shared_ptr<ColorGroup>(std::shared_ptr<void>(), &single));
    EXPECT_EQ(e.coloursClosed, closedColours + 1);
}

}  // namespace
