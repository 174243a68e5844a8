#pragma once
// The gallery's effects page: a cycling UI gradient that cross-fades on request, a
// world background quad seen through a render texture, rotators, a scrolling texture,
// the frame counter and the version text.
namespace engine {
class SceneObject;
}

namespace gallery {

// Fills `page` (an object under the gallery canvas) with the effects page.
void BuildEffectsPage(engine::SceneObject& page);

}  // namespace gallery
