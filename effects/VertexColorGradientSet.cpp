#include "effects/VertexColorGradientSet.h"

void VertexColorGradientSet::Set() {
    if (vertexColorGradientVar) {
        vertexColorGradientVar->Value(vertexColorGradient);
    }
}

void VertexColorGradientSet::OnEnable() {
    if (setOnEnable) {
        Set();
    }
}
