#pragma once
// Counts the users of something shared and says when the first one arrives and the
// last one leaves.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"

class ResourceUse : public engine::Component {
public:
    std::int32_t use = 0;
    SceneEvent<> onUse;
    SceneEvent<> onRelease;

    void Allocate();
    // A release with no user left is refused (logged): it would make the count negative
    // and the next user would never be announced.
    void Release();
};
