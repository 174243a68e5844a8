#pragma once
// The pictures of the badges, read once each from the content's pictures. A badge
// whose picture is missing or not named gets one warning and no picture: its slot
// then shows the plain medal it is drawn on.
#include <memory>
#include <string>

namespace engine::render {
class Picture;
}

namespace UI {

std::shared_ptr<engine::render::Picture> BadgePicture(const std::string& badgeName,
                                                      const std::string& picture);
// Forgets what was read (tests).
void ForgetBadgePictures();

}  // namespace UI
