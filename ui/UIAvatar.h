#pragma once
// The nickname page: the player picks the name the game and the rankings show.
// A nickname needs 3 or more characters once the spaces around it are removed;
// an invalid edit leaves the stored nickname as it was. A caption under the field
// counts the characters left, so the limit never cuts a name silently.
#include <string>

#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class InputField;
class Label;
}  // namespace engine::ui

namespace UI {

class Strings;

class UIAvatar : public UIBase {
public:
    static constexpr int NICKNAME_LIMIT = 24;

    StringVar* nickname = nullptr;
    SceneEvent<> onSubmit;
    engine::anim::Animator* buttonSubmit = nullptr;
    engine::anim::Animator* nickField = nullptr;
    bool ready = false;
    // The text field, filled with the stored nickname on each showing.
    engine::ui::InputField* field = nullptr;
    // "n characters left" under the field; both optional.
    engine::ui::Label* charsLeftLabel = nullptr;
    const Strings* strings = nullptr;

    static bool NicknameIsValid(const std::string& nick);
    // The caption for a field holding `typed` (counted as the field counts, spaces too).
    static std::string CharsLeftText(const Strings& strings, const std::string& typed);
    void OnNicknameChange(const std::string& newNickname);
    void OnClickSubmit();

protected:
    void OnEnable() override;

private:
    void ShowCharsLeft(const std::string& typed);
};

struct AvatarScreen {
    engine::SceneObject* page = nullptr;
    UIAvatar* avatar = nullptr;
};
AvatarScreen BuildAvatarScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState);

}  // namespace UI
