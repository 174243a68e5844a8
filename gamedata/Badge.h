#pragma once
// A badge earned by completing a stage. Pictures are content picture names.
#include <string>

namespace GameData {

class Badge {
public:
    std::string assetName;  // the badge's id in the content files
    std::string badgeName;
    std::string badgeSprite;
    std::string badgeCardTexture;
};

}  // namespace GameData
