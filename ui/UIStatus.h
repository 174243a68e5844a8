#pragma once
// The player's status page: avatar and nickname, the current level and area with
// its progress bar in the area's colours, and the play button. On each showing it
// picks the portrait of the area and says whether the page is in normal, campaign
// or cleaning mode.
#include <cstdint>
#include <string>

#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

namespace UI {

class Strings;

class UIStatus : public UIBase {
public:
    AreaVar* currentArea = nullptr;
    engine::SceneObject* portraitFull = nullptr;
    engine::SceneObject* portraitSmallCircle = nullptr;
    IntPtrVar* storeEvent = nullptr;
    IntVar* currentLevelIndex = nullptr;
    SceneEvent<> onNormal;
    SceneEvent<> onEvent;
    SceneEvent<> onClean;

    // What the page shows; each is optional.
    LevelVar* currentLevel = nullptr;
    StringVar* nickname = nullptr;
    engine::ui::Label* nicknameLabel = nullptr;
    engine::ui::Label* initialLabel = nullptr;  // in the avatar frame until a picture comes
    engine::ui::Image* avatarFrame = nullptr;
    engine::ui::Label* levelLabel = nullptr;
    engine::ui::Label* areaLabel = nullptr;
    engine::ui::Label* progressLabel = nullptr;
    engine::ui::Image* progressTrack = nullptr;
    engine::ui::Image* progressFill = nullptr;
    const Strings* strings = nullptr;
    // Records kept on the device, not yet confirmed by the store (-1: not known);
    // the indicator says "waiting to be sent" or "sent", and hides without it.
    IntVar* unsentRecords = nullptr;
    engine::ui::Label* deliveryLabel = nullptr;

    // Shows the current values again (also on every showing).
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowDelivery();
    Subscriptions subscriptions_;
};

struct StatusScreen {
    engine::SceneObject* page = nullptr;
    UIStatus* status = nullptr;
    engine::ui::Button* play = nullptr;
    engine::ui::Label* mode = nullptr;  // "campaign" or "cleaning" under the area
};
StatusScreen BuildStatusScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState);

}  // namespace UI
