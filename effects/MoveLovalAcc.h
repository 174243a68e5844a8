#pragma once
// Parallax by device tilt: the node leans towards the tilt and drifts back as a slowly
// following baseline catches up, so only changes of tilt move it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MoveLovalAcc : public engine::Component {
public:
    float limit = 0;
    float scale = 1;
    float smooth = 0;
    float returnSpeed = 0;
    engine::Vector3 position;
    engine::Vector3 acceleration;
    engine::Vector3 finalAcc;
    // Where the tilt comes from; the device's (zero on desktops and headless) by default.
    std::function<engine::Vector3()> accelerationSource;

protected:
    void Update() override;
};
