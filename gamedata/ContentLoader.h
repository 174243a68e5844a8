#pragma once
// Reads the editor data of the level tree from the content folder: badges,
// levels with their areas and stages, store campaign definitions and the
// cleaning area template. A file the rules cannot run on is refused whole, with
// a message naming the file, the place inside it and what was expected.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Area.h"
#include "gamedata/Badge.h"
#include "gamedata/Level.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

struct GameContent {
    std::vector<std::shared_ptr<Badge>> badges;
    // Three regular levels, then the event level.
    std::vector<std::shared_ptr<Level>> levels;
    std::vector<std::shared_ptr<StoreEventSchedule>> campaigns;
    // Colours and portrait of the weekly cleaning area.
    std::shared_ptr<Area> cleaningArea;

    std::shared_ptr<const Badge> FindBadge(std::string_view assetName) const;
};

struct ContentLoadResult {
    std::shared_ptr<GameContent> content;  // null when refused
    std::string error;                     // why, when refused
    bool ok() const { return content != nullptr; }
};

class ContentLoader {
public:
    static constexpr const char* BADGES_FILE = "badges.json";
    static constexpr const char* LEVELS_FILE = "levels.json";
    static constexpr const char* CAMPAIGNS_FILE = "campaigns.json";
    static constexpr const char* CLEANING_FILE = "cleaning.json";
    static constexpr std::size_t LEVEL_COUNT = 4;
    // Counts the save blob keeps in one byte.
    static constexpr std::size_t BYTE_LIMIT = 255;
    static constexpr long long MAX_LEVEL_POINTS = 100'000'000;

    // The four files of one content folder (content/gamedata).
    static ContentLoadResult LoadFolder(const std::filesystem::path& folder);

    struct Texts {
        std::string badges;
        std::string levels;
        std::string campaigns;
        std::string cleaning;
    };
    // The same from texts; `folder` only prefixes the file names in messages.
    static ContentLoadResult LoadTexts(const Texts& texts, const std::string& folder);
};

}  // namespace GameData
