#pragma once
// Puts the application's version text in a string variable (for a label to show).
#include "engine/core/Component.h"
#include "framework/Variables.h"

class VersionToStringVar : public engine::Component {
public:
    StringVar* versionVar = nullptr;

protected:
    void OnEnable() override;
};
