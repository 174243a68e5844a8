#pragma once
// Stands in for a screen that is not built yet: as soon as its state is entered it
// goes straight on, as the real screen's onComplete would, so the flow around it
// (the level map before a stage, the area progression after a quiz) keeps moving.
#include <memory>
#include <string>

#include "framework/FrameSkipper.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}

namespace UI {

class PassThroughScreen : public UIBase {
public:
    SceneEvent<> onComplete;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Complete();
    std::shared_ptr<FrameSkipper::Iten> pending_;
};

// An empty page named `name` under `screens`, shown in `state`.
PassThroughScreen& BuildPassThroughScreen(engine::SceneObject& screens, const std::string& name,
                                          CoreState state, IntVar& coreState);

}  // namespace UI
