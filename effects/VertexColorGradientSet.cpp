/*
 * Hands its gradient to the variable; if none is wired, enabling reports that and Set does
 * nothing.
 */
#include "effects/VertexColorGradientSet.h"

#include "effects/Wiring.h"

void VertexColorGradientSet::Set() {
    if (vertexColorGradientVar) {
        vertexColorGradientVar->Value(vertexColorGradient);
    }
}

void VertexColorGradientSet::OnEnable() {
    effects::Wired(vertexColorGradientVar, "VertexColorGradientSet", "vertexColorGradientVar");
    if (setOnEnable) {
        Set();
    }
}
