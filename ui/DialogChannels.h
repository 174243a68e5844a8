#pragma once
// A stage's dialog: its start, each continue, its end, the shot on show and where
// the camera looks. One owner holds them, like the other channel groups.
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "ui/DialogScene.h"
#include "ui/UIDialog.h"

namespace UI {

struct DialogChannels {
    Callback onInitDialog, onNext, onEndDialog;
    ShotVar shot;
    Vector3Var camera;

    DialogAssets Assets() { return {&onInitDialog, &onNext, &onEndDialog, &shot, &camera}; }
};

}  // namespace UI
