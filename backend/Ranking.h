#pragma once
// The five rankings of the players: general (total score), performance (score of
// the current progress), the player's job position, one per level and one per
// question theme. Built in one pass over the scanned player records; only the
// logged-in player's own entries follow the local record afterwards.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/Records.h"

namespace Ranking {

// A row of a list. A player is in about nine lists: its name and id are kept once,
// in the model's texts, and every row views them. A row outlives neither the model
// it came from nor a copy of it (the copies share the texts).
class Entry {
public:
    std::string_view name;
    std::string_view id;
    std::int32_t points = 0;
};

// Text that rows view: stays where it is until the last model holding it goes.
class Texts {
public:
    std::string_view Keep(std::string text);

private:
    std::deque<std::string> kept_;
};

class Subgroup {
public:
    std::string name;
    std::string id;
    std::vector<Entry> entries;
    // A list read from a ranking snapshot holds its top rows only: then `total` is
    // the length of the whole ranking, and a player placed below the top rows has
    // its place (1-based) and points here. -1: not placed below the top rows.
    std::size_t total = 0;
    int ownPlace = -1;
    std::int32_t ownPoints = 0;
    // Below the top rows, a few (place, points) marks down to the last place, the
    // places ascending: a player the snapshot does not hold is placed between two.
    std::vector<std::pair<std::int32_t, std::int32_t>> marks;
    // `ownPlace` was estimated from the marks (the player is not in the snapshot).
    bool ownEstimated = false;

    // Highest points first; equal points by player id, so every build of the same
    // records lists them in one order.
    void Sort();
    // The place a player not listed with `points` would take below the top rows:
    // after every row and mark with as many points or more, between the marks
    // around it in proportion to its points.
    int EstimatedPlace(std::int32_t points) const;
    // The 1-based place of `playerId`'s entry, or -1 when it is not listed.
    int PlaceOf(const std::string& playerId) const;
    const Entry* Find(const std::string& playerId) const;
    Entry* Find(const std::string& playerId);
};

class Group {
public:
    std::string name;
    // A deque: a sub-group added later (a theme met after the scan) leaves the
    // others where they are, so a screen holding one keeps it.
    std::deque<Subgroup> subgroups;

    Subgroup* Find(const std::string& id);
    const Subgroup* Find(const std::string& id) const;
};

// Which records a player sees and against whom the position ranking compares.
// Records of `openCompany` are seen only by players of that company or without a
// company number; a player without a position is ranked with `defaultPosition`.
struct Rules {
    std::string openCompany = "818";
    std::string defaultPosition = "Dev";
};

struct Viewer {
    std::string id;
    bool open = true;
    std::string position;
};
Viewer ViewerOf(const NuvBackend::NuvPlayer& player, const Rules& rules);
// Whether a viewer sees a record of company `company`.
bool Sees(const Viewer& viewer, const NuvBackend::Text& company, const Rules& rules);

// Ids longer than this many bytes are no player table's: the record is dropped.
constexpr std::size_t MAX_ID_BYTES = 128;
// Whether text holds a control character (an id with one is dropped).
bool HasControl(std::string_view text);
// Names longer than this many bytes are cut at a character boundary and end in "…".
constexpr std::size_t MAX_NAME_BYTES = 96;

// A scanned record as the rankings may use it: without an id, with an id that is
// not text, too long or holds control characters, or with a negative score it is
// dropped; theme keys that are not theme ids and negative level or
// theme scores are left out; a long name is shortened. Whatever was dropped or
// left out is written in one warning line naming the record.
std::optional<NuvBackend::NuvPlayerRank> Admit(const NuvBackend::NuvPlayerRank& record);
// A theme id as the theme table makes them: 36 characters, 8-4-4-4-12 hex digits.
bool IsThemeId(const std::string& key);
std::string ShortName(const NuvBackend::Text& name);

// `a` + `b`, held at the int32 bounds instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

class Model {
public:
    Subgroup GeneralRank;
    Subgroup PerformanceRank;
    Subgroup PositionRank;
    Group LevelRanks;
    Group ThemeRanks;
    // Read from a snapshot: each list holds its top `topRows` rows only.
    bool partial = false;
    std::size_t topRows = 0;
    // The names and ids the rows view; shared by the copies of the model.
    std::shared_ptr<Texts> texts;

    // `text` kept with the model's texts, for a row to view.
    std::string_view Keep(std::string text);

    // The model as the screens name it, with the level sub-groups "0" to "3".
    static Model Empty();

    // Adds one admitted record to every list it belongs to for `viewer`.
    void Add(const NuvBackend::NuvPlayerRank& record, const Viewer& viewer, const Rules& rules);
    void Sort();
    // The viewer's place in the performance ranking, counting every entry above;
    // -1 when the player is not listed with more than 0 points.
    int PerformancePlace(const std::string& playerId) const;
    // The player's own entries take the local record's scores; a list the player
    // belongs to but is missing from (no save at scan time, a new theme) gets the
    // entry. Lists are not sorted here.
    void RefreshOwn(const NuvBackend::NuvPlayer& own, const Viewer& viewer);
};

// The whole build: each record admitted, added when the viewer sees it, the own
// entries from the local record, sorted.
Model Build(const std::vector<NuvBackend::NuvPlayerRank>& records, const NuvBackend::NuvPlayer& own,
            const Rules& rules, Model model = Model::Empty());

}  // namespace Ranking
