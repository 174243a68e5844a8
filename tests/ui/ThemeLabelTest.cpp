// The label naming the player's best or worst question theme.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "quiz/QuestionThemes.h"
#include "ui/ThemePtrToTMP.h"

namespace {

// An absent name and an empty one are different values here: std::nullopt leaves the optional
// without a string, while "" stores one of length zero.
std::shared_ptr<QuestionThemes::Theme> Theme(std::optional<std::string> name) {
    auto theme = std::make_shared<QuestionThemes::Theme>();
    theme->name = std::move(name);
    return theme;
}

struct ThemeLabelRig {
    // Declared before the world so that it is destroyed after it: the component in that world
    // holds this variable's address.
    IntPtrVar pointer;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    engine::SceneObject& object = world.CreateObject("Best");
    engine::ui::Label& label = object.AddComponent<engine::ui::Label>();
    UI::ThemePtrToTMP& theme = object.AddComponent<UI::ThemePtrToTMP>();

    ThemeLabelRig() {
        object.SetActive(false);
        object.AddComponent<engine::ui::UINode>();
        // No test expects this text, so a label that activation leaves unwritten fails the first
        // check.
        label.SetText("stale");
        theme.label = &label;
        theme.pointer = &pointer;
    }
    // Switching off first makes each call a fresh activation, even when the previous call left the
    // object on.
    std::string ShownOnActivation() {
        object.SetActive(false);
        object.SetActive(true);
        return label.text();
    }
};

TEST(ThemePtrToTMPTest, NamesTheThemeOrADash) {
    ThemeLabelRig rig;
    EXPECT_EQ(rig.ShownOnActivation(), "-") << "an empty pointer";
    rig.pointer.Set(Theme("Atendimento"));
    EXPECT_EQ(rig.ShownOnActivation(), "Atendimento");
    rig.pointer.Set(Theme(""));
    EXPECT_EQ(rig.ShownOnActivation(), "-") << "an empty name";
    rig.pointer.Set(Theme(std::nullopt));
    EXPECT_EQ(rig.ShownOnActivation(), "-") << "no name";
    rig.pointer.Set(std::shared_ptr<QuestionThemes::Theme>());
    EXPECT_EQ(rig.ShownOnActivation(), "-") << "a null theme";
    // A live object of another type: reading it as a Theme would be undefined behaviour, so the
    // type has to be told apart first.
    rig.pointer.Set(std::make_shared<std::string>("not a theme"));
    EXPECT_EQ(rig.ShownOnActivation(), "-") << "anything but a theme entry";
    rig.pointer.Value(12345);  // a raw number, no object behind it
    EXPECT_EQ(rig.ShownOnActivation(), "-");
    // The status page's label says what it names, before the name or the dash.
    rig.theme.prefix = "Melhor tema: ";
    // The pointer still holds 12345, so the prefix is followed by the dash.
    EXPECT_EQ(rig.ShownOnActivation(), "Melhor tema: -");
    rig.pointer.Set(Theme("Caixa"));
    EXPECT_EQ(rig.ShownOnActivation(), "Melhor tema: Caixa");
}

TEST(ThemePtrToTMPTest, FollowsThePointerWhileShownOnly) {
    ThemeLabelRig rig;
    rig.object.SetActive(true);
    rig.pointer.Set(Theme("Estoque"));
    // Nothing is toggled after Set, so the text must come from the pointer's change itself.
    EXPECT_EQ(rig.label.text(), "Estoque") << "a theme computed while the page shows";
    rig.object.SetActive(false);
    rig.pointer.Set(Theme("Caixa"));
    EXPECT_EQ(rig.label.text(), "Estoque");
    // Activation reads the current value, so the change to "Caixa" made while off is picked up
    // now.
    rig.object.SetActive(true);
    EXPECT_EQ(rig.label.text(), "Caixa");
}

}  // namespace
