#pragma once
// Grows a radar chart's corners toward the values of six variables.
#include <vector>

#include "framework/Variables.h"
#include "widgets/CurveAnimation.h"

namespace UI {

class ExpandingMesh;

class GraphCA : public CurveAnimation {
public:
    // Positions 1 to 6 feed the chart's corners 1 to 6; position 0 is not read.
    std::vector<FloatVar*> ranges;
    ExpandingMesh* mesh = nullptr;

    // Each corner ends between one sixth of the way (value 0) and the full way (value 1).
    void SetRange(const float& r);

protected:
    void OnEnable() override;
    void Apply(float value) override { SetRange(value); }
};

}  // namespace UI
