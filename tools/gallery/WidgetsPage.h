#pragma once
// The gallery's "Widgets" page: every value-driven widget at work on shared variables
// (counting points, fills, the radar chart, fades, motion and loading bars), with one
// button that feeds them new values.
namespace engine {
class SceneObject;
}

namespace gallery {

void BuildWidgetsPage(engine::SceneObject& page);

}  // namespace gallery
