/*
 * Activation binds SetRange as the completion step before starting the curve, because the ending
 * frame skips Apply and delivers its value through OnComplete.
 */
#include "widgets/GraphCA.h"

#include <algorithm>

#include "widgets/ExpandingMesh.h"
#include "widgets/WidgetWiring.h"

namespace UI {

void GraphCA::OnEnable() {
    CompleteWith<&GraphCA::SetRange>(this);
    RequireWire(mesh, "GraphCA", "mesh", *this);
    Play();
}

void GraphCA::SetRange(const float& r) {
    if (!mesh) {
        return;
    }
    const std::size_t n = std::min(mesh->range.size(), ranges.size());
    for (std::size_t i = 1; i < n; ++i) {
        if (ranges[i]) {
            // At r = 1, a value of 0.5 gives about 0.583.
            mesh->range[i] = ranges[i]->Value() * r * 0.833333f + 0.16666f;
        }
    }
    mesh->SetVerticesDirty();
}

}  // namespace UI
