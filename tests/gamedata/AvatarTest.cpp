// The avatar configuration: its string form, palettes, the chosen character, the content's parts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "SaveRig.h"
#include "gamedata/AvatarContent.h"

using namespace IdentityTest;

TEST(AvatarTest, ConfigurationStringAsWritten) {
    SaveRig r;
    StringVar out;
    r.selector->avatarConfiguration = &out;
    AvatarConfigurator::Group hair;
    hair.name = "Hair";
    // The hair item brings its own palette, while the colour-only skin group below uses the
    // palette of the group.
    auto red = std::make_shared<ColorGroup>();
    red->colors = {{1, 0, 0, 1}};
    hair.itens = {{"Long", "", nullptr, red, 0}};
    AvatarConfigurator::Group skin;
    skin.name = "Skin";
    // A colour-only group writes no item name, just its colour, as the expected text shows for
    // Skin.
    skin.colorOnly = true;
    skin.colorGroup = std::make_shared<ColorGroup>();
    skin.colorGroup->colors = {{1, 1, 1, 1}};
    r.woman->options = {hair, skin};
    r.woman->ApplyDefaults();
    r.player.nickname = std::string("Player1");
    // Selections 0 and 1 both stand for the woman and must give the same text.
    for (int selection : {0, 1}) {
        r.player.avatarSelection = selection;
        r.selector->CompileAvatarString();
        EXPECT_EQ(out.Value(),
                  "{\"nickname\":\"Player1\",\"sex\":\"female\",\"configs\":{\"Hair\":{\"name\":"
                  "\"Long\",\"color\":\"#FF0000\"},\"Skin\":{\"color\":\"#FFFFFF\"}}}");
    }
    r.player.avatarSelection = 2;
    // Quotes, backslash and line break need escaping. Without it the text would not parse back to
    // the same nickname.
    r.player.nickname = std::string("A \"quoted\" \\ name\n");
    r.selector->CompileAvatarString();
    const auto json = nlohmann::json::parse(out.Value());
    EXPECT_EQ(json.at("nickname"), "A \"quoted\" \\ name\n");
    EXPECT_EQ(json.at("sex"), "male");
    EXPECT_EQ(json.at("configs").at("Shoes").size(), 1u);  // no palette: only the name
    EXPECT_EQ(json.at("configs").at("Shoes").at("name"), "Sneakers");
}

TEST(AvatarTest, PalettesClampAndColourTextRounds) {
    ColorGroup p;
    // Three colours allow the indices 0 to 2, so -4 becomes 0 and 3 becomes 2. The subscriber is
    // told the colour at the clamped index.
    p.colors = {{0, 0, 0, 1}, {0.5f, 1.2f, -0.1f, 1}, {1, 1, 1, 1}};
    engine::Color told;
    p.OnSetSelected += DelegateGeneric<engine::Color>([&](const engine::Color& c) { told = c; });
    p.Index(-4);
    EXPECT_EQ(p.Index(), 0);
    p.Index(3);
    EXPECT_EQ(p.Index(), 2);
    EXPECT_EQ(told, (engine::Color{1, 1, 1, 1}));
    // 0.5 × 255 = 127.5: halves go to the even neighbour, 128.
    EXPECT_EQ(AvatarText::ColorText({0.5f, 1.2f, -0.1f, 1}), "#80FF00");
    // As floats, 0.3 lies just above its decimal value and 0.7 just below. Times 255 they give a
    // little over 76.5 and a little under 178.5, so 77 (4D) and 178 (B2); 2.55 rounds to 3. Alpha
    // is not written.
    EXPECT_EQ(AvatarText::ColorText({0.3f, 0.7f, 0.01f, 0.2f}), "#4DB203");
}

TEST(AvatarTest, SelectorPointsAtTheChosenCharacter) {
    SaveRig r;
    // Of these selections only 2 leads to the man; the unknown 7 falls back to the woman.
    for (auto [selection, expected] :
         {std::pair{0, r.woman}, {1, r.woman}, {2, r.man}, {7, r.woman}}) {
        r.player.avatarSelection = selection;
        EXPECT_EQ(r.player.avatarPointer.Get<AvatarConfigurator>().get(), expected) << selection;
    }
}

TEST(AvatarTest, TheContentDressesBothCharacters) {
    // Reads the real content folder, so a mistake in the data fails this test too.
    const auto content = GameData::AvatarContent::Load(NUV_CONTENT_DIR "/avatar/avatar.json");
    ASSERT_EQ(content.characters.size(), 2u);
    for (const char* name : {"woman", "man"}) {
        const auto& character = content.characters.at(name);
        AvatarConfigurator c;
        c.options = character.groups;
        c.ApplyDefaults();
        EXPECT_TRUE(c.options[0].colorOnly) << name;
        EXPECT_GE(c.options.size(), 5u);
        // The parts are nested by group and item, and each item maps a layer to an image path. The
        // layer must be one the content declares, and the file must open.
        for (std::size_t g = 0; g < character.parts.size(); ++g) {
            for (const auto& item : character.parts[g]) {
                for (const auto& [layer, path] : item) {
                    EXPECT_NE(std::find(content.layers.begin(), content.layers.end(), layer),
                              content.layers.end());
                    EXPECT_TRUE(std::ifstream(NUV_CONTENT_DIR "/" + path).good()) << path;
                }
            }
        }
        // ToString writes the "configs" member without outer braces, so they are added to make it
        // parse.
        const auto json = nlohmann::json::parse("{" + c.ToString() + "}");
        // Seven characters are the # and six hex digits.
        EXPECT_EQ(json.at("configs").at("Skin").at("color").get<std::string>().size(), 7u);
        EXPECT_EQ(json.at("configs").at("Accessory").at("name"), "None");
        EXPECT_FALSE(json.at("configs").at("Accessory").contains("color"));
    }
    // The closing brace is missing. The JSON library's own exceptions do not derive from
    // runtime_error, so Parse has to report the failure as one itself.
    EXPECT_THROW(GameData::AvatarContent::Parse("{\"layers\":[]"), std::runtime_error);
    // This text is well-formed JSON, so the failure comes from checking the content and not from
    // parsing it.
    EXPECT_THROW(GameData::AvatarContent::Parse(
                     R"({"layers":[],"palettes":{"p":["red"]},"characters":{"w":[{"name":"S",)"
                     R"("colorOnly":true,"palette":"p","layers":{}}]}})"),
                 std::runtime_error);
}
