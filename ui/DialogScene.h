#pragma once
// Scripted dialogs before a stage: sequences of shots, each a line in a speech box
// with a camera place. The scene steps through the sequence of the current stage
// and publishes each shot; the dialog screen shows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Callbacks.h"
#include "framework/DomainVariable.h"
#include "framework/FrameSkipper.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

namespace engine::render {
class Picture;
}

namespace Dialog {

class Shot {
public:
    std::shared_ptr<engine::render::Picture> dialogBox;
    std::string dialog;
    SceneEvent<> onStart;
    // The point of the backdrop the camera centres on, in backdrop pixels.
    engine::Vector3 cameraPosition;
};

class Sequence {
public:
    std::string ID;
    std::vector<std::shared_ptr<Shot>> shots;
    std::int32_t index = 0;

    std::shared_ptr<Shot> Init();
    std::shared_ptr<Shot> Update();
};

}  // namespace Dialog

using ShotVar = DomainVariable<std::shared_ptr<Dialog::Shot>>;
using SequenceVar = DomainVariable<std::shared_ptr<Dialog::Sequence>>;

namespace Dialog {

class Scene : public engine::Component {
public:
    Callback* onInitDialog = nullptr;
    Callback* onNext = nullptr;
    Callback* onEndDialog = nullptr;
    StageVar* currentStage = nullptr;
    SequenceVar* currentSequence = nullptr;
    ShotVar* currentShot = nullptr;
    Vector3Var* cameraTarget = nullptr;
    SceneEvent<> onInit;
    SceneEvent<> onEnd;
    std::vector<std::shared_ptr<Sequence>> sequences;
    std::shared_ptr<Sequence> sequence;

    void InitDialog();
    void OnNext();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Publish(const std::shared_ptr<Shot>& shot);
    void End();
    std::shared_ptr<FrameSkipper::Iten> pendingEnd_;
    Subscriptions subscriptions_;
};

// The sequences of a content file (content/dialogs/sequences.json): a backdrop
// picture, named speech boxes, and sequences of shots ({"box", "camera": [x, y],
// "dialog"}). A file the rules cannot use is refused whole, with the reason.
struct DialogContent {
    std::string backdrop;  // content path of the backdrop picture
    std::shared_ptr<engine::render::Picture> backdropPicture;
    std::vector<std::shared_ptr<Sequence>> sequences;
    std::string error;
    bool ok() const { return error.empty(); }
};
// `loadPictures` false leaves the pictures empty (checks without a renderer).
DialogContent ParseDialogContent(const std::string& text, bool loadPictures = true);
DialogContent LoadDialogContent(const std::string& relativePath = "dialogs/sequences.json");

}  // namespace Dialog
