#pragma once
// The two characters' option groups, palettes and part pictures from the content
// file content/avatar/avatar.json (drawn by tools/avatar/make_avatar.py).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/AvatarConfigurator.h"

namespace GameData {

struct AvatarContent {
    // Back-to-front layer names; each item puts its pictures on some of them.
    std::vector<std::string> layers;
    std::map<std::string, std::shared_ptr<ColorGroup>> palettes;
    struct Character {
        std::vector<AvatarConfigurator::Group> groups;
        // Per group, per item: layer name → picture path relative to the content folder.
        std::vector<std::vector<std::map<std::string, std::string>>> parts;
    };
    std::map<std::string, Character> characters;  // "woman", "man"

    // Throws std::runtime_error with the reason on a malformed file.
    static AvatarContent Parse(const std::string& jsonText);
    static AvatarContent Load(const std::string& path);
};

}  // namespace GameData
