/*
 * Turns player records into rank records that a login can read in part, and turns those back into
 * a Model. BuildSnapshot filters and sorts the players for each view; EmitView then numbers that
 * view's lists and writes rows and places under those numbers, with the numbers, sizes and item
 * counts going to the meta item. PlanSnapshotRead picks item ids from the meta item alone.
 * ModelFromSnapshot repeats that plan, parses the items with ReadRows and ReadPlaces and joins
 * them by list number. Most data sits in the text of map keys, so the writing and reading halves
 * must change together.
 */
#include "backend/RankingSnapshot.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace Ranking {

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;
using NuvBackend::NuvRank;

namespace {

// These must stay the strings ViewName returns: a login builds its item ids and meta keys from
// that function, the build from this array.
const char* const VIEWS[] = {"open", "closed"};
// Carries the format number, as SNAPSHOT_VERSION does, while the meta item's id has none.
constexpr const char* PREFIX = "~ranking-snapshot/v2/";
// Every item but the meta one says which build it is of.
constexpr const char* BUILT_KEY = "built";
// More items of top rows than lists a view could hold: a damaged meta item.
constexpr std::int32_t MAX_TOP_ITEMS = 64;

std::string ViewName(const Viewer& v) {
    return v.open ? "open" : "closed";
}

// Gives for example "~ranking-snapshot/v2/open/top/0"; parts count from 0 without gaps, so the
// meta item needs to hold only their number.
std::string TopId(const std::string& view, std::size_t part) {
    return PREFIX + view + "/top/" + std::to_string(part);
}

// Named by list number, not by position name; a login gets the number from the meta item's "list/"
// key.
std::string PositionId(const std::string& view, std::int32_t list) {
    return PREFIX + view + "/position/" + std::to_string(list);
}

std::string PlacesId(const std::string& view, std::size_t bucket) {
    return PREFIX + view + "/places/" + std::to_string(bucket);
}

// The same bucket for an id on every machine.
std::size_t BucketOf(std::string_view id, std::size_t buckets) {
    // This is 32-bit FNV-1a. std::hash would not do, as its result may differ between libraries,
    // and a login must find the bucket the build chose.
    std::uint32_t h = 2166136261u;
    for (const char c : id) {
        // The cast gives bytes from 0x80 up the same value whether char is signed or not.
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return buckets == 0 ? 0 : h % buckets;
}

// Pads to seven digits, so that text order in the map is place order: 12 becomes "0000012" and
// sorts before "0000100". ReadRows depends on this when it checks that places follow on.
std::string Padded(std::size_t place) {
    std::string digits = std::to_string(place);
    return std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits;
}

// The default of -1 tells a missing key from a stored 0, which is a valid list number.
std::int32_t Int(const NuvRank& r, const std::string& key, std::int32_t fallback = -1) {
    const auto it = r.Players.find(key);
    return it == r.Players.end() ? fallback : it->second;
}

// A whole field of decimal digits, or nothing.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the test on end refuses "12x"; a
    // number too big for 32 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < 0) {
        return std::nullopt;
    }
    return v;
}

// The lists of one view but the positions, by the keys the snapshot names them with.
std::vector<std::pair<std::string, const Subgroup*>> Lists(const Model& m) {
    // This order sets the list numbers: General is 0, Performance 1, then levels, then themes. The
    // pointers lead into `m`, which must outlive the result and keep its subgroups in place.
    std::vector<std::pair<std::string, const Subgroup*>> lists = {
        {"General", &m.GeneralRank}, {"Performance", &m.PerformanceRank}};
    for (const Subgroup& s : m.LevelRanks.subgroups) {
        lists.emplace_back("Level/" + s.id, &s);
    }
    for (const Subgroup& s : m.ThemeRanks.subgroups) {
        lists.emplace_back("Theme/" + s.id, &s);
    }
    return lists;
}

// A list's top rows and marks into `item`, keyed by the list's number; returns the
// bytes they add, about as the store counts them.
std::size_t PutRows(NuvRank& item, std::int32_t index, const Subgroup& list) {
    // A row's key is list number, padded place, id and name, split by tabs, with the points as its
    // value. The name comes last so that a tab inside it does no harm; an id must not hold one.
    const std::string lead = std::to_string(index) + "\t";
    std::size_t bytes = 0;
    const std::size_t top = std::min(list.entries.size(), SNAPSHOT_TOP_ROWS);
    for (std::size_t i = 0; i < top; ++i) {
        const Entry& e = list.entries[i];
        std::string key = lead + Padded(i + 1) + "\t";
        key.append(e.id).append("\t").append(e.name);
        bytes += key.size() + 16;
        item.Players[std::move(key)] = e.points;
    }
    const std::size_t size = list.entries.size();
    if (size > top) {
        // Spreads the marks evenly below the top rows, rounding up, so the last one falls on the
        // last place. With 210 entries, 160 lie below the top 50, and the marks stand at 60, 70
        // and so on to 210. With 51 entries every mark works out to place 51, and the equal keys
        // leave one mark in the map.
        for (std::size_t k = 1; k <= SNAPSHOT_MARKS; ++k) {
            const std::size_t place =
                top + (k * (size - top) + SNAPSHOT_MARKS - 1) / SNAPSHOT_MARKS;
            // "~" sorts after the digits, so a list's marks follow its rows in the map.
            std::string key = lead + "~" + Padded(place);
            bytes += key.size() + 16;
            item.Players[std::move(key)] = list.entries[place - 1].points;
        }
    }
    return bytes;
}

// One view's lists before they are written. Positions are kept apart because a Model has a single
// PositionRank, while the snapshot needs a list for each position.
struct ViewLists {
    Model all = Model::Empty();
    std::map<std::string, Subgroup> positions;
};

// Appends one view's items to `out` and its entries to `meta`. The lists must be sorted already,
// since a player's place is taken from the index in the entries.
void EmitView(std::vector<NuvRank>& out, NuvRank& meta, const std::string& view,
              const ViewLists& lists, std::int32_t built) {
    // Runs on from the top lists into the positions, so a number names one list within the view.
    // Each view starts again at 0.
    std::int32_t index = 0;
    // Each player's places as "list:place" pairs, in list order.
    std::unordered_map<std::string_view, std::string> places;
    // A player third in list 0 and seventh in list 4 ends up with "0:3,4:7".
    auto note = [&](std::int32_t list, const Subgroup& s) {
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            std::string& p = places[s.entries[i].id];
            p.append(p.empty() ? "" : ",")
                .append(std::to_string(list))
                .append(":")
                .append(std::to_string(i + 1));
        }
    };
    // Uses the current index, so it has to run before the index is raised.
    auto declare = [&](const std::string& key, const Subgroup& s) {
        meta.Players["list/" + view + "/" + key] = index;
        meta.Players["size/" + view + "/" + key] = static_cast<std::int32_t>(s.entries.size());
    };
    std::size_t part = 0, bytes = 0;
    NuvRank top;
    top.Id = TopId(view, part);
    top.Players[BUILT_KEY] = built;
    for (const auto& [key, list] : Lists(lists.all)) {
        NuvRank rows;
        // The rows go into a record of their own first, as their size decides which item takes
        // them.
        const std::size_t added = PutRows(rows, index, *list);
        // A list is not split between items. The test on bytes > 0 lets a list larger than the
        // limit have an item to itself instead of leaving an empty one before it.
        if (bytes > 0 && bytes + added > SNAPSHOT_ITEM_BYTES) {
            out.push_back(std::move(top));
            top = NuvRank();
            top.Id = TopId(view, ++part);
            top.Players[BUILT_KEY] = built;
            bytes = 0;
        }
        // No key can clash here: each starts with its list's number, and the build stamp is not
        // among the rows.
        top.Players.merge(rows.Players);
        bytes += added;
        declare(key, *list);
        note(index, *list);
        ++index;
    }
    out.push_back(std::move(top));
    meta.Players["top/" + view] = static_cast<std::int32_t>(part + 1);
    for (const auto& [position, list] : lists.positions) {
        // Each position gets its own item, so a login reads just the one for its own position.
        NuvRank item;
        item.Id = PositionId(view, index);
        item.Players[BUILT_KEY] = built;
        PutRows(item, index, list);
        out.push_back(std::move(item));
        declare("Position/" + position, list);
        note(index, list);
        ++index;
    }
    const std::size_t players = lists.all.GeneralRank.entries.size();
    // Rounds up: 128 players need one bucket, 129 need two. The hash spreads players unevenly, so
    // a bucket may hold more than 128.
    const std::size_t buckets =
        (players + SNAPSHOT_PLAYERS_PER_ITEM - 1) / SNAPSHOT_PLAYERS_PER_ITEM;
    std::vector<NuvRank> items(buckets);
    for (std::size_t b = 0; b < buckets; ++b) {
        items[b].Id = PlacesId(view, b);
        items[b].Players[BUILT_KEY] = built;
    }
    for (auto& [id, pairs] : places) {
        // Each pair has one colon, so this counts the lists the player is in. ReadPlaces checks
        // its result against it.
        const auto count = static_cast<std::int32_t>(std::count(pairs.begin(), pairs.end(), ':'));
        std::string key(id);
        key.append("\t").append(pairs);
        items[BucketOf(id, buckets)].Players[std::move(key)] = count;
    }
    for (auto& item : items) {
        out.push_back(std::move(item));
    }
    meta.Players["places/" + view] = static_cast<std::int32_t>(buckets);
}

// The rows read for one list.
struct ReadList {
    // In place order, from place 1.
    std::vector<Entry> rows;
    // Pairs of place and points.
    std::vector<std::pair<std::int32_t, std::int32_t>> marks;
};

// The rows and marks of `item` by list number; false when a key is not of the form
// the snapshot writes or the places do not follow on.
bool ReadRows(const NuvRank& item, Model& model, std::map<std::int32_t, ReadList>& lists) {
    for (const auto& [key, points] : item.Players) {
        if (key == BUILT_KEY) {
            continue;
        }
        const std::string_view k(key);
        const auto a = k.find('\t');
        if (a == std::string_view::npos) {
            return false;
        }
        const auto index = Number(k.substr(0, a));
        if (!index) {
            return false;
        }
        // Creates the list at its first key; a later item can add further lists to the same map.
        ReadList& list = lists[*index];
        const std::string_view rest = k.substr(a + 1);
        if (!rest.empty() && rest.front() == '~') {
            const auto place = Number(rest.substr(1));
            if (!place) {
                return false;
            }
            list.marks.emplace_back(*place, points);
            continue;
        }
        const auto b = rest.find('\t');
        const auto c = b == std::string_view::npos ? b : rest.find('\t', b + 1);
        const auto place = b == std::string_view::npos ? std::nullopt : Number(rest.substr(0, b));
        // The place must be one more than the rows read so far, so a gap, a repeat or a wrong
        // order counts as damage. After rows 1 and 2 only place 3 is accepted.
        if (c == std::string_view::npos || !place ||
            static_cast<std::size_t>(*place) != list.rows.size() + 1) {
            return false;
        }
        // `rest` only views the item's key, so the name and id are copied into strings and handed
        // to the model.
        list.rows.push_back({model.Keep(std::string(rest.substr(c + 1))),
                             model.Keep(std::string(rest.substr(b + 1, c - b - 1))), points});
    }
    return true;
}

// The player's places by list number from its bucket; empty when it has none.
std::optional<std::map<std::int32_t, std::int32_t>> ReadPlaces(const NuvRank& bucket,
                                                               const std::string& id) {
    std::map<std::int32_t, std::int32_t> out;
    // The tab closes the id, so that looking for "ab" does not find the key of "abc".
    const std::string lead = id + "\t";
    // The rest of the key is unknown, so this finds the first key not below the prefix, then
    // checks that it really starts with it.
    const auto it = bucket.Players.lower_bound(lead);
    if (it == bucket.Players.end() || it->first.rfind(lead, 0) != 0) {
        return out;
    }
    std::string_view pairs = std::string_view(it->first).substr(lead.size());
    while (!pairs.empty()) {
        const auto comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        const auto colon = pair.find(':');
        const auto list = Number(pair.substr(0, colon));
        const auto place =
            colon == std::string_view::npos ? std::nullopt : Number(pair.substr(colon + 1));
        if (!list || !place) {
            return std::nullopt;
        }
        out[*list] = *place;
        pairs = comma == std::string_view::npos ? std::string_view() : pairs.substr(comma + 1);
    }
    // The stored count shows up lost pairs, and also a list named twice, which fills only one slot
    // in `out`.
    if (static_cast<std::int32_t>(out.size()) != it->second) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::vector<NuvRank> BuildSnapshot(const std::vector<NuvPlayerRank>& records, const Rules& rules,
                                   std::int64_t now) {
    // The meta item goes first; it is filled as the lists are written.
    std::vector<NuvRank> out(1);
    NuvRank meta;
    meta.Id = SNAPSHOT_META_ID;
    // Minutes, because the map holds 32-bit integers, which seconds since 1970 outgrow in 2038.
    const auto built = static_cast<std::int32_t>(now / 60);
    meta.Players["version"] = SNAPSHOT_VERSION;
    meta.Players["builtAtMinutes"] = built;
    // The rule's value is part of the key, since the map's values are numbers. A login looks up
    // the key made from its own rules and gets nothing if they differ.
    meta.Players["rule/openCompany/" + rules.openCompany] = 1;
    meta.Players["rule/defaultPosition/" + rules.defaultPosition] = 1;

    // Names shortened once: the rows view them.
    std::vector<NuvPlayerRank> admitted;
    // The list must be complete before rows are made: they view its strings, which could move if
    // the vector grew.
    admitted.reserve(records.size());
    for (const auto& r : records) {
        if (auto a = Admit(r)) {
            a->Name = ShortName(a->Name);
            admitted.push_back(std::move(*a));
        }
    }
    for (const char* view : VIEWS) {
        Viewer viewer;
        viewer.open = std::string(view) == "open";
        viewer.position = "\x01";  // matches no position: those are gathered apart
        ViewLists lists;
        for (const auto& r : admitted) {
            if (!Sees(viewer, r.CompanyNumber, rules)) {
                continue;
            }
            lists.all.Add(r, viewer, rules);
            if (r.Position) {
                lists.positions[*r.Position].entries.push_back(
                    {r.Name ? std::string_view(*r.Name) : std::string_view(), *r.Id, r.Score});
            }
        }
        // Sorting comes before EmitView, which reads places, top rows and marks from the entry
        // order.
        lists.all.Sort();
        for (auto& [position, list] : lists.positions) {
            list.Sort();
        }
        EmitView(out, meta, view, lists, built);
    }
    // Fills the slot reserved at the front, now that both views have added their keys.
    out.front() = std::move(meta);
    return out;
}

std::optional<SnapshotPlan> PlanSnapshotRead(const NuvRank& meta, const NuvPlayer& own,
                                             const Rules& rules, std::int64_t now,
                                             std::int64_t maxAge, std::string& why) {
    // Checked first, as the keys read below belong to this format. A missing version reads as -1
    // and is refused too.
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
    // A missing build time gives -60 and is refused. The stored minute is rounded down, so a
    // snapshot can seem up to 59 seconds older than it is; an age of exactly maxAge still passes.
    const std::int64_t builtAt = static_cast<std::int64_t>(Int(meta, "builtAtMinutes")) * 60;
    if (builtAt < 0 || now - builtAt > maxAge) {
        why = "it is older than " + std::to_string(maxAge) + " s";
        return std::nullopt;
    }
    const Viewer viewer = ViewerOf(own, rules);
    const std::string view = ViewName(viewer);
    SnapshotPlan plan;
    const std::int32_t parts = Int(meta, "top/" + view, 0);
    if (parts < 1 || parts > MAX_TOP_ITEMS) {
        why = "its meta item names " + std::to_string(parts) + " items of top rows";
        return std::nullopt;
    }
    for (std::int32_t p = 0; p < parts; ++p) {
        plan.itemIds.push_back(TopId(view, static_cast<std::size_t>(p)));
    }
    // Stays at -1 when the position had no player in this view at build time; then there is no
    // item to read and the plan goes on without it.
    const std::int32_t position = Int(meta, "list/" + view + "/Position/" + viewer.position);
    if (position >= 0) {
        plan.itemIds.push_back(PositionId(view, position));
    }
    // The bucket count comes from the meta item, not from the current number of players, because
    // the hash must be reduced by the same count as at build time.
    const std::int32_t buckets = Int(meta, "places/" + view, 0);
    if (buckets > 0 && !viewer.id.empty()) {
        plan.itemIds.push_back(
            PlacesId(view, BucketOf(viewer.id, static_cast<std::size_t>(buckets))));
    }
    return plan;
}

std::optional<Model> ModelFromSnapshot(const NuvRank& meta,
                                       const std::map<std::string, NuvRank>& items,
                                       const NuvPlayer& own, const Rules& rules, Model model,
                                       std::string& why) {
    std::string planWhy;
    // The plan from the meta item's own build time: its age was judged already.
    const auto plan = PlanSnapshotRead(meta, own, rules,
                                       static_cast<std::int64_t>(Int(meta, "builtAtMinutes")) * 60,
                                       std::numeric_limits<std::int32_t>::max(), planWhy);
    if (!plan) {
        why = planWhy;
        return std::nullopt;
    }
    const Viewer viewer = ViewerOf(own, rules);
    const std::string view = ViewName(viewer);
    const std::int32_t built = Int(meta, "builtAtMinutes");
    model.partial = true;
    model.topRows = SNAPSHOT_TOP_ROWS;
    std::map<std::int32_t, ReadList> lists;
    std::map<std::int32_t, std::int32_t> places;
    const std::string placesPrefix = PREFIX + view + "/places/";
    for (const std::string& id : plan->itemIds) {
        const auto it = items.find(id);
        if (it == items.end()) {
            why = "the item " + id + " is missing";
            return std::nullopt;
        }
        // The items are separate records, so a newer build may have replaced some of them. List
        // numbers can change between builds, and mixing two would put rows under the wrong list.
        if (Int(it->second, BUILT_KEY) != built) {
            why = "the item " + id + " is of another build than its meta item";
            return std::nullopt;
        }
        if (id.rfind(placesPrefix, 0) == 0) {
            auto read = ReadPlaces(it->second, viewer.id);
            if (!read) {
                why = "the item " + id + " has damaged places";
                return std::nullopt;
            }
            places = std::move(*read);
        } else if (!ReadRows(it->second, model, lists)) {
            why = "the item " + id + " has a damaged row";
            return std::nullopt;
        }
    }
    // Moves one list's rows and marks out of `lists` into `sub`, so it must run just once for each
    // list.
    auto fill = [&](const std::string& key, Subgroup& sub) -> bool {
        sub.entries.clear();
        sub.marks.clear();
        sub.total = 0;
        const std::int32_t index = Int(meta, "list/" + view + "/" + key);
        if (index < 0) {
            return true;  // no player in it at build time
        }
        const std::int32_t size = std::max(0, Int(meta, "size/" + view + "/" + key, 0));
        sub.total = static_cast<std::size_t>(size);
        ReadList& read = lists[index];
        // Expects 30 rows for a list of 30 and 50 for a list of 120. A list with no rows read gets
        // an empty entry from lists[index] and fails here if its size is above 0.
        if (read.rows.size() != std::min<std::size_t>(sub.total, SNAPSHOT_TOP_ROWS)) {
            why = "the list " + key + " has " + std::to_string(read.rows.size()) + " of its rows";
            return false;
        }
        sub.entries = std::move(read.rows);
        std::sort(read.marks.begin(), read.marks.end());
        sub.marks = std::move(read.marks);
        const auto place = places.find(index);
        // Set just for a place below the rows held: with 50 rows, place 73 is kept and place 12 is
        // not, as that row is already among the entries.
        if (place != places.end() &&
            place->second > static_cast<std::int32_t>(sub.entries.size())) {
            sub.ownPlace = place->second;
        }
        return true;
    };
    if (!fill("General", model.GeneralRank) || !fill("Performance", model.PerformanceRank) ||
        !fill("Position/" + viewer.position, model.PositionRank)) {
        return std::nullopt;
    }
    // Goes through the levels the given model already has; a level found only in the meta item is
    // passed over.
    for (Subgroup& s : model.LevelRanks.subgroups) {
        if (!fill("Level/" + s.id, s)) {
            return std::nullopt;
        }
    }
    const std::string themePrefix = "list/" + view + "/Theme/";
    // Themes are found from the meta item instead: the map is ordered, so keys with this prefix
    // stand together and the walk ends at the first other key.
    for (auto it = meta.Players.lower_bound(themePrefix);
         it != meta.Players.end() && it->first.rfind(themePrefix, 0) == 0; ++it) {
        Subgroup sub;
        sub.id = it->first.substr(themePrefix.size());
        if (!fill("Theme/" + sub.id, sub)) {
            return std::nullopt;
        }
        model.ThemeRanks.subgroups.push_back(std::move(sub));
    }
    // Comes after every fill, which would replace the entries again. The sort follows, as the
    // local record's points may differ from those stored at build time.
    model.RefreshOwn(own, viewer);
    model.Sort();
    return model;
}

}  // namespace Ranking
