/*
 * Turns the player ranking records into a bundle of rank items, and turns the few items one player
 * needs back into a Model. BuildSnapshot writes top rows and hashed place chunks for the lists of
 * each view and gathers their sizes and chunk counts in the meta item. A reader gives that meta
 * item to PlanSnapshotRead, fetches the ids it returns, and hands both to ModelFromSnapshot.
 * Writer and readers are tied together by the key texts and by ChunkOf, so a change to a key, the
 * padding or the hash must suit both sides.
 */
#include "backend/RankingSnapshot.h"

#include <algorithm>
#include <limits>

namespace Ranking {

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;
using NuvBackend::NuvRank;

namespace {

// These words must equal what ViewName returns, for BuildSnapshot writes ids and meta keys under
// them and the readers look them up through ViewName.
const char* const VIEWS[] = {"open", "closed"};
constexpr const char* PREFIX = "~ranking-snapshot/v1/";

std::string ViewName(const Viewer& v) {
    return v.open ? "open" : "closed";
}

std::string TopId(const std::string& view, const std::string& list) {
    return PREFIX + view + "/" + list + "/top";
}

std::string PlacesId(const std::string& view, const std::string& list, std::size_t chunk) {
    return PREFIX + view + "/" + list + "/places/" + std::to_string(chunk);
}

// The same chunk for an id on every machine.
std::size_t ChunkOf(const std::string& id, std::size_t chunks) {
    std::uint32_t h = 2166136261u;
    for (const char c : id) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, and the
        // unsigned product wraps at 32 bits. Writer and reader need both to agree on the chunk.
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return chunks == 0 ? 0 : h % chunks;
}

// Pads to seven digits so that text order in the Players map is number order: 42 gives "0000042",
// while an unpadded "10" would sort before "2".
std::string Padded(std::size_t place) {
    std::string digits = std::to_string(place);
    return std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits;
}

std::int32_t Int(const NuvRank& r, const std::string& key, std::int32_t fallback = -1) {
    const auto it = r.Players.find(key);
    return it == r.Players.end() ? fallback : it->second;
}

// The lists of one model by the keys the snapshot names them with.
std::vector<std::pair<std::string, const Subgroup*>> Lists(const Model& m, const Viewer* viewer) {
    // The pointers reach into m, so the result holds only while m lives and its subgroup vectors
    // do not grow.
    std::vector<std::pair<std::string, const Subgroup*>> lists = {
        {"General", &m.GeneralRank}, {"Performance", &m.PerformanceRank}};
    if (viewer) {
        lists.emplace_back("Position/" + viewer->position, &m.PositionRank);
    }
    for (const Subgroup& s : m.LevelRanks.subgroups) {
        lists.emplace_back("Level/" + s.id, &s);
    }
    for (const Subgroup& s : m.ThemeRanks.subgroups) {
        lists.emplace_back("Theme/" + s.id, &s);
    }
    return lists;
}

// Appends one list's top item and place items to out and notes its size and chunk count in meta.
// The list must be sorted already, since index i becomes place i + 1.
void Emit(std::vector<NuvRank>& out, NuvRank& meta, const std::string& view, const std::string& key,
          const Subgroup& list) {
    NuvRank top;
    top.Id = TopId(view, key);
    for (std::size_t i = 0; i < list.entries.size() && i < SNAPSHOT_TOP_ROWS; ++i) {
        const Entry& e = list.entries[i];
        // The row's text lives in the key because Players maps text to numbers; only the points
        // fit in the value.
        top.Players[Padded(i + 1) + "\t" + e.id + "\t" + e.name] = e.points;
    }
    out.push_back(std::move(top));
    // Rounds up: 1200 entries give (1200 + 499) / 500 = 3 chunks, and an empty list gives 0, so it
    // has a top item but no place items. The hash spreads the ids, so a chunk can hold more or
    // fewer than the average.
    const std::size_t chunks =
        (list.entries.size() + SNAPSHOT_PLACES_PER_ITEM - 1) / SNAPSHOT_PLACES_PER_ITEM;
    std::vector<NuvRank> places(chunks);
    for (std::size_t c = 0; c < chunks; ++c) {
        places[c].Id = PlacesId(view, key, c);
    }
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const std::string& id = list.entries[i].id;
        places[ChunkOf(id, chunks)].Players[id] = static_cast<std::int32_t>(i + 1);
    }
    for (auto& p : places) {
        out.push_back(std::move(p));
    }
    meta.Players["size/" + view + "/" + key] = static_cast<std::int32_t>(list.entries.size());
    meta.Players["chunks/" + view + "/" + key] = static_cast<std::int32_t>(chunks);
}

}  // namespace

std::vector<NuvRank> BuildSnapshot(const std::vector<NuvPlayerRank>& records, const Rules& rules,
                                   std::int64_t now) {
    // The meta item goes first; it is filled as the lists are written.
    std::vector<NuvRank> out(1);
    // Kept apart from out, since Emit fills it while out grows and may move its elements.
    NuvRank meta;
    meta.Id = SNAPSHOT_META_ID;
    meta.Players["version"] = SNAPSHOT_VERSION;
    meta.Players["builtAtMinutes"] = static_cast<std::int32_t>(now / 60);
    // The rule values are part of the key, so a reader looks up its own values and finds nothing
    // when the snapshot was built with others.
    meta.Players["rule/openCompany/" + rules.openCompany] = 1;
    meta.Players["rule/defaultPosition/" + rules.defaultPosition] = 1;

    std::vector<NuvPlayerRank> admitted;
    admitted.reserve(records.size());
    for (const auto& r : records) {
        if (r.Id && r.Id->size() > SNAPSHOT_MAX_ID_BYTES) {
            continue;  // no player table id is that long; it would not fit a row key
        }
        if (auto a = Admit(r)) {
            admitted.push_back(std::move(*a));
        }
    }
    for (const char* view : VIEWS) {
        Viewer viewer;
        viewer.open = std::string(view) == "open";
        // One pass for every list but the positions, then one per position.
        Model all = Model::Empty();
        std::map<std::string, Subgroup> positions;
        for (const auto& r : admitted) {
            // Hidden players are left out before sorting, so places and sizes count only those
            // this view sees.
            if (!Sees(viewer, r.CompanyNumber, rules)) {
                continue;
            }
            viewer.position = "\x01";  // matches no position: those are built below
            all.Add(r, viewer, rules);
            if (r.Position) {
                positions[*r.Position].entries.push_back(
                    {ShortName(r.Name), r.Id.value_or(""), r.Score});
            }
        }
        all.Sort();
        for (const auto& [key, list] : Lists(all, nullptr)) {
            Emit(out, meta, view, key, *list);
        }
        for (auto& [position, list] : positions) {
            list.Sort();
            Emit(out, meta, view, "Position/" + position, list);
            meta.Players["position/" + std::string(view) + "/" + position] = 1;
        }
        // These marks are how both readers find the themes, whose ids they do not know beforehand.
        for (const Subgroup& s : all.ThemeRanks.subgroups) {
            meta.Players["theme/" + std::string(view) + "/" + s.id] = 1;
        }
    }
    out.front() = std::move(meta);
    return out;
}

// Refuses on version, rules or age before choosing any ids, and writes why only then. Each list
// that has chunks adds two ids: with three themes there are 3 + 4 + 3 = 10 lists, so at most 20
// items.
std::optional<SnapshotPlan> PlanSnapshotRead(const NuvRank& meta, const NuvPlayer& own,
                                             const Rules& rules, std::int64_t now,
                                             std::int64_t maxAge, std::string& why) {
    if (Int(meta, "version") != SNAPSHOT_VERSION) {
        why = "its format version is " + std::to_string(Int(meta, "version")) + ", not " +
              std::to_string(SNAPSHOT_VERSION);
        return std::nullopt;
    }
    if (Int(meta, "rule/openCompany/" + rules.openCompany, 0) != 1 ||
        Int(meta, "rule/defaultPosition/" + rules.defaultPosition, 0) != 1) {
        why = "it was built with other company or position rules";
        return std::nullopt;
    }
    // The stored minutes drop the seconds, so a snapshot built at 125 s counts as built at 120 s.
    // An absent time gives -60 and is refused.
    const std::int64_t builtAt = static_cast<std::int64_t>(Int(meta, "builtAtMinutes")) * 60;
    if (builtAt < 0 || now - builtAt > maxAge) {
        why = "it is older than " + std::to_string(maxAge) + " s";
        return std::nullopt;
    }
    const Viewer viewer = ViewerOf(own, rules);
    const std::string view = ViewName(viewer);
    SnapshotPlan plan;
    std::vector<std::string> lists = {"General", "Performance", "Position/" + viewer.position};
    for (const char* level : {"0", "1", "2", "3"}) {
        lists.push_back(std::string("Level/") + level);
    }
    const std::string themePrefix = "theme/" + view + "/";
    // The map is ordered, so the keys with this prefix lie together and the scan can stop at the
    // first one without it.
    for (auto it = meta.Players.lower_bound(themePrefix);
         it != meta.Players.end() && it->first.rfind(themePrefix, 0) == 0; ++it) {
        lists.push_back("Theme/" + it->first.substr(themePrefix.size()));
    }
    for (const std::string& list : lists) {
        const std::int32_t chunks = Int(meta, "chunks/" + view + "/" + list, 0);
        if (chunks <= 0) {
            continue;  // an empty list: nothing to read
        }
        plan.itemIds.push_back(TopId(view, list));
        plan.itemIds.push_back(
            PlacesId(view, list, ChunkOf(viewer.id, static_cast<std::size_t>(chunks))));
    }
    return plan;
}

// The model arrives by value, so lists filled before a failure are dropped with it. Its level
// subgroups are filled in place, while themes are appended from the marks in the meta item.
std::optional<Model> ModelFromSnapshot(const NuvRank& meta,
                                       const std::map<std::string, NuvRank>& items,
                                       const NuvPlayer& own, const Rules& rules, Model model,
                                       std::string& why) {
    const Viewer viewer = ViewerOf(own, rules);
    const std::string view = ViewName(viewer);
    model.partial = true;
    model.topRows = SNAPSHOT_TOP_ROWS;
    auto fill = [&](const std::string& list, Subgroup& sub) -> bool {
        const std::int32_t chunks = Int(meta, "chunks/" + view + "/" + list, 0);
        const std::int32_t size = Int(meta, "size/" + view + "/" + list, 0);
        sub.entries.clear();
        sub.total = size > 0 ? static_cast<std::size_t>(size) : 0;
        if (chunks <= 0) {
            return true;
        }
        const auto top = items.find(TopId(view, list));
        const auto places =
            items.find(PlacesId(view, list, ChunkOf(viewer.id, static_cast<std::size_t>(chunks))));
        if (top == items.end() || places == items.end()) {
            why = "the item " + (top == items.end() ? TopId(view, list) : places->first) +
                  " is missing";
            return false;
        }
        std::size_t expected = 1;
        for (const auto& [key, points] : top->second.Players) {
            const auto a = key.find('\t');
            const auto b = a == std::string::npos ? a : key.find('\t', a + 1);
            // Rows come in key order, so the places must run 1, 2, 3 without a gap. For place 2,
            // id p7 and name Ana the tabs are at 7 and 10, so the id is characters 8 to 9 and the
            // name starts at 11; further tabs belong to the name.
            if (b == std::string::npos || key.substr(0, a) != Padded(expected)) {
                why = "the item " + TopId(view, list) + " has a damaged row";
                return false;
            }
            ++expected;
            sub.entries.push_back({key.substr(b + 1), key.substr(a + 1, b - a - 1), points});
        }
        const std::int32_t place = Int(places->second, viewer.id, -1);
        // A player within the rows read already has an entry there, so only a place beyond them is
        // kept: with 100 rows, 250 is stored and 40 is not.
        if (place > static_cast<std::int32_t>(sub.entries.size())) {
            sub.ownPlace = place;
        }
        return true;
    };
    if (!fill("General", model.GeneralRank) || !fill("Performance", model.PerformanceRank) ||
        !fill("Position/" + viewer.position, model.PositionRank)) {
        return std::nullopt;
    }
    for (Subgroup& s : model.LevelRanks.subgroups) {
        if (!fill("Level/" + s.id, s)) {
            return std::nullopt;
        }
    }
    const std::string themePrefix = "theme/" + view + "/";
    for (auto it = meta.Players.lower_bound(themePrefix);
         it != meta.Players.end() && it->first.rfind(themePrefix, 0) == 0; ++it) {
        Subgroup sub;
        sub.id = it->first.substr(themePrefix.size());
        if (!fill("Theme/" + sub.id, sub)) {
            return std::nullopt;
        }
        model.ThemeRanks.subgroups.push_back(std::move(sub));
    }
    // RefreshOwn comes before Sort so that an own entry it changes is put in order with the rest.
    model.RefreshOwn(own, viewer);
    model.Sort();
    return model;
}

}  // namespace Ranking
