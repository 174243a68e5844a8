/*
 * Sorts player records into ranking lists and keeps the logged-in player's own rows up to date. A
 * scanned record goes through Admit, then Add spreads it over the lists its viewer may see;
 * RefreshOwn then lays the local record's scores over them. Neither Add nor RefreshOwn keeps the
 * order, so Sort must follow before a place is read from a row's position. Rows are views into the
 * text store the model shares with its copies.
 */
#include "backend/Ranking.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace Ranking {

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

namespace {

// The tie-break by id makes the order independent of how the rows arrived: 50/b, 70/c, 50/a
// becomes 70/c, 50/a, 50/b.
bool Before(const Entry& a, const Entry& b) {
    if (a.points != b.points) {
        return a.points > b.points;
    }
    return a.id < b.id;
}

// The own player's name and id, kept with the model the first time a list needs
// them: a save that only moves points keeps nothing.
class OwnTexts {
public:
    // Holds a reference to the model, so it must not outlive it.
    OwnTexts(Model& model, const std::string& id, std::string name)
        : model_(model), id_(id), name_(std::move(name)) {}
    std::string_view Id() {
        Fill();
        return id_view_;
    }
    std::string_view Name() {
        Fill();
        return name_view_;
    }

private:
    // Model::Keep stores a new copy at each call; the flag lets all lists refreshed in one go
    // share one copy of the name and id.
    void Fill() {
        if (!filled_) {
            id_view_ = model_.Keep(id_);
            name_view_ = model_.Keep(name_);
            filled_ = true;
        }
    }
    Model& model_;
    std::string id_, name_;
    std::string_view id_view_, name_view_;
    bool filled_ = false;
};

// Puts the player's points on its entry, adding the entry where it belongs. A
// snapshot's list holds only its top rows: a player placed below them keeps the
// place the snapshot gave, and one not in the snapshot joins the rows when its
// points reach them, or else is placed between the marks below them.
void Upsert(Subgroup& list, const std::string& id, OwnTexts& own, std::int32_t points, bool partial,
            std::size_t topRows) {
    // The row takes its new points where it stands, so the list may be out of order until it is
    // sorted.
    if (Entry* e = list.Find(id)) {
        e->points = points;
        return;
    }
    if (partial && list.ownPlace > 0 && !list.ownEstimated) {
        list.ownPoints = points;
        return;
    }
    if (partial && list.entries.size() >= topRows) {
        // A tie with the last row counts as below it, so the listed player keeps the row.
        if (list.entries.empty() || points <= list.entries.back().points) {
            // Not in the snapshot and below its rows: a place between its marks.
            if (!list.ownEstimated) {
                // The flag also guards the count: a later refresh estimates the place again but
                // does not add the player to `total` twice.
                list.ownEstimated = true;
                ++list.total;
            }
            list.ownPoints = points;
            list.ownPlace = list.EstimatedPlace(points);
            return;
        }
        // The last row makes way so the list stays at `topRows`. With rows 90, 80, 70 and a new
        // score of 75, the 70 goes and 75 joins; a total of 10 becomes 11, unless an earlier
        // estimate had already counted the player.
        list.entries.pop_back();
        if (!list.ownEstimated) {
            ++list.total;  // a player the snapshot did not count
        }
        list.ownEstimated = false;
        list.ownPlace = -1;
    }
    list.entries.push_back({own.Name(), own.Id(), points});
    // Raises the total when the new row makes the list longer than it; a total that already covers
    // more players than the rows shown stays.
    list.total = std::max(list.total, list.entries.size());
}

// A record's id as a log line may show it: what is not plain text is not written.
std::string LogName(const NuvBackend::Text& id) {
    if (!id || id->empty() || engine::FindInvalidUtf8(*id) || HasControl(*id)) {
        return "?";
    }
    std::size_t cut = std::min<std::size_t>(id->size(), 40);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte. If a three-byte character starts at byte 39, the cut goes from 40 to
    // 39.
    while (cut < id->size() && cut > 0 && (static_cast<unsigned char>((*id)[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut < id->size() ? id->substr(0, cut) + "..." : *id;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Growing a deque at its end leaves its elements in place, so earlier views stay valid. In a
// vector, short strings would move with their characters and leave the views dangling.
std::string_view Texts::Keep(std::string text) {
    return kept_.emplace_back(std::move(text));
}

// The store is made on first use, so a model copied before that gets a store of its own, while
// later copies share this one.
std::string_view Model::Keep(std::string text) {
    if (!texts) {
        texts = std::make_shared<Texts>();
    }
    return texts->Keep(std::move(text));
}

void Subgroup::Sort() {
    std::sort(entries.begin(), entries.end(), Before);
}

// Walks down the marks, keeping the nearest place and points above, until a mark has fewer points.
// With 3 rows ending at 70 and marks (10, 40) and (20, 10), 55 points lie halfway from 70 to 40: 6
// places are free between 3 and 10, so the result is 3 + 1 + 3 = 7. A score of 40 ties with the
// first mark and gets 11; a score of 5 passes both marks and gets 21.
int Subgroup::EstimatedPlace(std::int32_t points) const {
    std::int64_t abovePlace = static_cast<std::int64_t>(entries.size());
    std::int64_t abovePoints =
        entries.empty() ? std::numeric_limits<std::int32_t>::max() : entries.back().points;
    for (const auto& [place, markPoints] : marks) {
        // A mark inside the listed rows says nothing about the places below them.
        if (place <= abovePlace) {
            continue;
        }
        if (markPoints < points) {
            // Between the two: in proportion to the points, after those equal to it.
            const std::int64_t gap = place - abovePlace - 1;
            const std::int64_t span = abovePoints - markPoints;
            // In floating point: points and places that far apart overflow a product.
            const double share =
                span > 0 ? static_cast<double>(abovePoints - points) / static_cast<double>(span)
                         : 0.0;
            const auto below = static_cast<std::int64_t>(share * static_cast<double>(gap));
            // The clamp keeps the place strictly between its two neighbours, even when `points` is
            // above the upper one and the share comes out negative.
            return static_cast<int>(abovePlace + 1 + std::clamp<std::int64_t>(below, 0, gap));
        }
        abovePlace = place;
        abovePoints = markPoints;
    }
    return static_cast<int>(abovePlace + 1);
}

// The place is the row's position, so it is right only while the list is sorted.
int Subgroup::PlaceOf(const std::string& playerId) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == playerId) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

const Entry* Subgroup::Find(const std::string& playerId) const {
    for (const Entry& e : entries) {
        if (e.id == playerId) {
            return &e;
        }
    }
    return nullptr;
}

Entry* Subgroup::Find(const std::string& playerId) {
    // Casting const away is allowed here because this overload is called on an object that is not
    // const.
    return const_cast<Entry*>(static_cast<const Subgroup*>(this)->Find(playerId));
}

Subgroup* Group::Find(const std::string& id) {
    return const_cast<Subgroup*>(static_cast<const Group*>(this)->Find(id));
}

const Subgroup* Group::Find(const std::string& id) const {
    for (const Subgroup& s : subgroups) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

Viewer ViewerOf(const NuvPlayer& player, const Rules& rules) {
    Viewer v;
    v.id = player.Id.value_or("");
    v.open = !player.CompanyNumber || player.CompanyNumber->empty() ||
             *player.CompanyNumber == rules.openCompany;
    v.position = player.Position.value_or(rules.defaultPosition);
    return v;
}

// A viewer who is not open still sees records without a company and those of other companies; with
// the default rules, a viewer of "100" sees "200" but not "818".
bool Sees(const Viewer& viewer, const NuvBackend::Text& company, const Rules& rules) {
    return viewer.open || !company || *company != rules.openCompany;
}

bool IsThemeId(const std::string& key) {
    if (key.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // A dash is required at the four positions and refused elsewhere; hex digits may be in
        // either case.
        if (dash ? key[i] != '-' : !IsHex(key[i])) {
            return false;
        }
    }
    return true;
}

std::string ShortName(const NuvBackend::Text& name) {
    if (!name) {
        return {};
    }
    std::string text = *name;
    if (engine::FindInvalidUtf8(text)) {
        // The codec lets only valid text in; whatever else came is not shown.
        return "?";
    }
    if (text.size() <= MAX_NAME_BYTES) {
        return text;
    }
    // The ellipsis takes three bytes in UTF-8, so a 97-byte ASCII name becomes 93 + 3 = 96 bytes.
    // The loop below then moves the cut back if it falls inside a character.
    std::size_t cut = MAX_NAME_BYTES - 3;  // room for the ellipsis
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return text + "\u2026";
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, where two int32 values cannot overflow: 2147483647 + 1 is then held at
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::optional<NuvPlayerRank> Admit(const NuvPlayerRank& record) {
    // Named only in a warning: most records need none.
    auto who = [&record] { return LogName(record.Id); };
    auto refuse = [&](const std::string& why) {
        engine::Log::Warning("Ranking: player record " + who() + " skipped: " + why);
        return std::optional<NuvPlayerRank>();
    };
    if (!record.Id || record.Id->empty()) {
        return refuse("it has no Id");
    }
    if (engine::FindInvalidUtf8(*record.Id)) {
        return refuse("its Id is not text");
    }
    if (record.Id->size() > MAX_ID_BYTES) {
        return refuse("its Id is longer than " + std::to_string(MAX_ID_BYTES) + " bytes");
    }
    if (HasControl(*record.Id)) {
        return refuse("its Id holds a control character");
    }
    if (record.Score < 0 || record.ScoreNormalized < 0) {
        return refuse("a negative Score or ScoreNormalized");
    }
    // Copied only after the checks that drop a record, so a refused one costs no copy.
    NuvPlayerRank admitted = record;
    std::vector<std::string> leftOut;
    for (auto it = admitted.ScoreByTheme.begin(); it != admitted.ScoreByTheme.end();) {
        if (!IsThemeId(it->first) || it->second < 0) {
            // The key is noted before the erase, which destroys it.
            leftOut.push_back(
                "ScoreByTheme[" +
                (engine::FindInvalidUtf8(it->first) ? std::string("?") : it->first.substr(0, 40)) +
                "]");
            it = admitted.ScoreByTheme.erase(it);
        } else {
            ++it;
        }
    }
    // Only the values are checked here; a level key without a sub-group is passed over later, in
    // Add and RefreshOwn.
    for (auto it = admitted.ScoreByLevel.begin(); it != admitted.ScoreByLevel.end();) {
        if (it->second < 0) {
            leftOut.push_back("ScoreByLevel[" + it->first.substr(0, 8) + "]");
            it = admitted.ScoreByLevel.erase(it);
        } else {
            ++it;
        }
    }
    if (!leftOut.empty()) {
        std::string list;
        for (const auto& s : leftOut) {
            list += (list.empty() ? "" : ", ") + s;
        }
        engine::Log::Warning("Ranking: player record " + who() + ": left out " + list);
    }
    return admitted;
}

Model Model::Empty() {
    Model m;
    m.GeneralRank.id = "General";
    m.PerformanceRank.id = "Performance";
    m.PositionRank.id = "Position";
    // The level sub-groups are fixed here, whereas theme sub-groups are created as their keys turn
    // up.
    for (const char* key : {"0", "1", "2", "3"}) {
        Subgroup s;
        s.id = key;
        m.LevelRanks.subgroups.push_back(std::move(s));
    }
    return m;
}

// Expects a record that has been through Admit, as it does not check ids or scores itself. Name
// and id are stored once and viewed by each row made below.
void Model::Add(const NuvPlayerRank& record, const Viewer& viewer, const Rules& rules) {
    if (!Sees(viewer, record.CompanyNumber, rules)) {
        return;
    }
    const std::string_view id = Keep(record.Id.value_or(""));
    const std::string_view name = Keep(ShortName(record.Name));
    GeneralRank.entries.push_back({name, id, record.Score});
    ++GeneralRank.total;
    ++PerformanceRank.total;
    PerformanceRank.entries.push_back({name, id, record.ScoreNormalized});
    // Ranked by total score among players of the viewer's position. A record without a position is
    // left out, even when the viewer was given the default one.
    if (record.Position && *record.Position == viewer.position) {
        PositionRank.entries.push_back({name, id, record.Score});
        ++PositionRank.total;
    }
    for (const auto& [key, value] : record.ScoreByLevel) {
        if (Subgroup* s = LevelRanks.Find(key)) {
            s->entries.push_back({name, id, value});
            ++s->total;
        }
    }
    for (const auto& [key, value] : record.ScoreByTheme) {
        Subgroup* s = ThemeRanks.Find(key);
        if (!s) {
            Subgroup created;
            created.id = key;
            ThemeRanks.subgroups.push_back(std::move(created));
            s = &ThemeRanks.subgroups.back();
        }
        s->entries.push_back({name, id, value});
        ++s->total;
    }
}

// Needed after Add or RefreshOwn, since both leave rows where they were put.
void Model::Sort() {
    GeneralRank.Sort();
    PerformanceRank.Sort();
    PositionRank.Sort();
    for (Subgroup& s : LevelRanks.subgroups) {
        s.Sort();
    }
    for (Subgroup& s : ThemeRanks.subgroups) {
        s.Sort();
    }
}

// Rows are counted from the top, so the list must be sorted. With 90/a, 40/b, 0/c, player b is at
// 2 and c gets -1.
int Model::PerformancePlace(const std::string& playerId) const {
    int place = 0;
    for (const Entry& e : PerformanceRank.entries) {
        ++place;
        if (e.points > 0 && e.id == playerId) {
            return place;
        }
    }
    // In a snapshot the player may be below the listed rows; the stored or estimated place is then
    // used, again only with points above 0.
    if (partial && PerformanceRank.ownPlace > 0 && PerformanceRank.ownPoints > 0) {
        return PerformanceRank.ownPlace;
    }
    return -1;
}

// Without a player id there is no row to find or add, so the model stays as it is. Sees is not
// asked: the player's own rows do not depend on the company.
void Model::RefreshOwn(const NuvPlayer& own, const Viewer& viewer) {
    if (viewer.id.empty()) {
        return;
    }
    NuvPlayerRank view;
    view.Id = own.Id;
    view.Name = own.Name;
    view.Score = own.Score;
    view.ScoreNormalized = own.ScoreNormalized;
    view.ScoreByLevel = own.ScoreByLevel;
    view.ScoreByTheme = own.ScoreByTheme;
    view.Position = own.Position;
    // The local record is checked like a scanned one: a tampered save shows nothing
    // it could not have earned.
    const auto admitted = Admit(view);
    // A refused local record leaves the rows from the scan or snapshot untouched.
    if (!admitted) {
        return;
    }
    OwnTexts name(*this, viewer.id, ShortName(own.Name));
    const std::size_t top = topRows;
    Upsert(GeneralRank, viewer.id, name, admitted->Score, partial, top);
    Upsert(PerformanceRank, viewer.id, name, admitted->ScoreNormalized, partial, top);
    // Tests the record's own position, not the viewer's default, so a player without one gets no
    // row here, just as in Add.
    if (own.Position && *own.Position == viewer.position) {
        Upsert(PositionRank, viewer.id, name, admitted->Score, partial, top);
    }
    for (const auto& [key, value] : admitted->ScoreByLevel) {
        if (Subgroup* s = LevelRanks.Find(key)) {
            Upsert(*s, viewer.id, name, value, partial, top);
        }
    }
    for (const auto& [key, value] : admitted->ScoreByTheme) {
        Subgroup* s = ThemeRanks.Find(key);
        // A theme nobody in the model has scored in yet gets a new sub-group, which Upsert then
        // gives the player's entry.
        if (!s) {
            Subgroup created;
            created.id = key;
            ThemeRanks.subgroups.push_back(std::move(created));
            s = &ThemeRanks.subgroups.back();
        }
        Upsert(*s, viewer.id, name, value, partial, top);
    }
}

}  // namespace Ranking
