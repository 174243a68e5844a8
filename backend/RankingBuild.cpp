// The rankings built from a whole player scan. A login ranks every player in five
// kinds of list (about nine entries a player), so the lists are ordered as packed
// integer keys (points, then the player's place by id) and the entries are made
// once, in their final order, instead of sorting records with strings in them.
// Every name and id is copied once, into the model's texts; the entries view them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/Ranking.h"
#include "engine/platform/Utf8.h"

namespace Ranking {

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

namespace {

// A key's first eight bytes as one number: theme ids differ there, so most keys
// that are not the one looked for are told apart without comparing text.
std::uint64_t Head(const std::string& key) {
    std::uint64_t h = 0;
    std::memcpy(&h, key.data(), std::min<std::size_t>(key.size(), sizeof h));
    return h;
}

// Theme keys already found to be theme ids: a scan meets the same few themes in
// every record.
class ThemeIds {
public:
    bool Is(const std::string& key) {
        const std::uint64_t head = Head(key);
        for (std::size_t i = 0; i < heads_.size(); ++i) {
            if (heads_[i] == head && known_[i] == key) {
                return true;
            }
        }
        if (!IsThemeId(key)) {
            return false;
        }
        heads_.push_back(head);
        known_.push_back(key);
        return true;
    }

private:
    std::vector<std::uint64_t> heads_;
    std::vector<std::string> known_;
};

// Whether Admit would change or drop the record: most records are clean and are
// then added as they are, without a copy.
bool NeedsAdmitting(const NuvPlayerRank& r, ThemeIds& themeIds) {
    if (!r.Id || r.Id->empty() || r.Score < 0 || r.ScoreNormalized < 0) {
        return true;
    }
    for (const auto& [key, value] : r.ScoreByTheme) {
        if (value < 0 || !themeIds.Is(key)) {
            return true;
        }
    }
    for (const auto& entry : r.ScoreByLevel) {
        if (entry.second < 0) {
            return true;
        }
    }
    if (r.Id->size() > MAX_ID_BYTES || HasControl(*r.Id)) {
        return true;
    }
    // The codec lets only valid UTF-8 text in; anything else goes the long way.
    return engine::FindInvalidUtf8(*r.Id).has_value();
}

bool HoldsEntries(const Model& m) {
    if (!m.GeneralRank.entries.empty() || !m.PerformanceRank.entries.empty() ||
        !m.PositionRank.entries.empty()) {
        return true;
    }
    for (const Group* g : {&m.LevelRanks, &m.ThemeRanks}) {
        for (const Subgroup& s : g->subgroups) {
            if (!s.entries.empty()) {
                return true;
            }
        }
    }
    return false;
}

// A list's rows as the scan finds them: points and the player (its index in the
// roster).
struct Row {
    std::int32_t points;
    std::uint32_t player;
};

struct Rows {
    std::vector<Row> general, performance, position;
    std::vector<std::vector<Row>> levels;   // by the model's level sub-group
    std::vector<std::vector<Row>> themes;   // by the model's theme sub-group
    std::vector<std::uint64_t> themeHeads;  // Head of each theme sub-group's id
};

// The players the viewer sees, in scan order, and every list's rows, gathered in one
// pass while each record is at hand. Names and ids are packed in one string, which
// the model keeps and the entries view; the sort by id reads memory close together.
struct Roster {
    std::string packed;
    std::vector<std::uint32_t> starts;  // by player: name, id, next name, ...
    // byId[place] is the player at that place in id order; rankOf is the inverse.
    std::vector<std::uint32_t> byId;
    std::vector<std::uint32_t> rankOf;
    Rows rows;

    // The model's copy of `packed`, which the rows view.
    std::string_view held;

    std::string_view Packed(std::size_t i) const {
        return held.substr(starts[i], starts[i + 1] - starts[i]);
    }
    std::string_view Name(std::uint32_t player) const { return Packed(2 * std::size_t{player}); }
    std::string_view Id(std::uint32_t player) const { return Packed(2 * std::size_t{player} + 1); }
    void Pack(std::string_view text) {
        starts.push_back(static_cast<std::uint32_t>(packed.size()));
        packed += text;
    }
};

void PackName(const NuvBackend::Text& name, Roster& r) {
    if (name && name->size() <= MAX_NAME_BYTES && !engine::FindInvalidUtf8(*name)) {
        r.Pack(*name);
    } else {
        r.Pack(ShortName(name));
    }
}

void AddRows(const NuvPlayerRank& record, std::uint32_t player, const Viewer& viewer, Model& model,
             Rows& rows) {
    rows.general.push_back({record.Score, player});
    rows.performance.push_back({record.ScoreNormalized, player});
    if (record.Position && *record.Position == viewer.position) {
        rows.position.push_back({record.Score, player});
    }
    auto& levels = model.LevelRanks.subgroups;
    for (const auto& [key, value] : record.ScoreByLevel) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].id == key) {
                rows.levels[i].push_back({value, player});
                break;
            }
        }
    }
    auto& themes = model.ThemeRanks.subgroups;
    for (const auto& [key, value] : record.ScoreByTheme) {
        const std::uint64_t head = Head(key);
        std::size_t i = 0;
        while (i < themes.size() && (rows.themeHeads[i] != head || themes[i].id != key)) {
            ++i;
        }
        if (i == themes.size()) {
            // Sub-groups in the order the scan meets their themes.
            Subgroup created;
            created.id = key;
            themes.push_back(std::move(created));
            rows.themes.emplace_back();
            rows.themeHeads.push_back(head);
        }
        rows.themes[i].push_back({value, player});
    }
}

// The first 16 bytes after the prefix all ids share, as two big-endian numbers
// (short ids padded with zeros): in the same order as the ids, so only ids equal
// that far are compared as text.
struct IdKey {
    std::uint64_t high = 0, low = 0;
    std::uint32_t player = 0;
};

std::uint64_t BigEndian(std::string_view text, std::size_t from) {
    std::uint64_t v = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        v = (v << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return v;
}

void SortById(Roster& r, std::uint32_t count) {
    std::size_t shared = count == 0 ? 0 : r.Id(0).size();
    for (std::uint32_t p = 1; p < count && shared > 0; ++p) {
        const std::string_view a = r.Id(0), b = r.Id(p);
        std::size_t n = 0;
        while (n < shared && n < b.size() && a[n] == b[n]) {
            ++n;
        }
        shared = n;
    }
    std::vector<IdKey> keys(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        const std::string_view id = r.Id(p);
        keys[p] = {BigEndian(id, shared), BigEndian(id, shared + 8), p};
    }
    // Equal ids keep the scan's order, so a build of the same records is one order.
    std::sort(keys.begin(), keys.end(), [&](const IdKey& x, const IdKey& y) {
        if (x.high != y.high) {
            return x.high < y.high;
        }
        if (x.low != y.low) {
            return x.low < y.low;
        }
        const int c = r.Id(x.player).compare(r.Id(y.player));
        return c != 0 ? c < 0 : x.player < y.player;
    });
    r.byId.resize(count);
    for (std::uint32_t place = 0; place < count; ++place) {
        r.byId[place] = keys[place].player;
    }
}

Roster Gather(const std::vector<NuvPlayerRank>& records, const Viewer& viewer, const Rules& rules,
              Model& model) {
    Roster r;
    r.packed.reserve(records.size() * 32);
    r.starts.reserve(2 * records.size() + 1);
    Rows& rows = r.rows;
    rows.general.reserve(records.size());
    rows.performance.reserve(records.size());
    rows.levels.resize(model.LevelRanks.subgroups.size());
    for (auto& list : rows.levels) {
        list.reserve(records.size());
    }
    rows.themes.resize(model.ThemeRanks.subgroups.size());
    for (const Subgroup& theme : model.ThemeRanks.subgroups) {
        rows.themeHeads.push_back(Head(theme.id));
    }
    std::uint32_t count = 0;
    ThemeIds themeIds;
    for (const NuvPlayerRank& record : records) {
        std::optional<NuvPlayerRank> admitted;
        if (NeedsAdmitting(record, themeIds)) {
            admitted = Admit(record);
            if (!admitted) {
                continue;
            }
        }
        const NuvPlayerRank& kept = admitted ? *admitted : record;
        if (!Sees(viewer, kept.CompanyNumber, rules)) {
            continue;
        }
        PackName(kept.Name, r);
        r.Pack(*kept.Id);
        AddRows(kept, count++, viewer, model, rows);
    }
    r.starts.push_back(static_cast<std::uint32_t>(r.packed.size()));
    // The one copy of every name and id: the rows view it.
    r.held = model.Keep(std::move(r.packed));
    SortById(r, count);
    r.rankOf.resize(count);
    for (std::uint32_t place = 0; place < count; ++place) {
        r.rankOf[r.byId[place]] = place;
    }
    return r;
}

// A list's order as one number per entry: ascending keys are highest points first,
// then lowest id.
using Key = std::uint64_t;
constexpr std::int64_t POINTS_TOP = std::numeric_limits<std::int32_t>::max();

Key KeyOf(std::int32_t points, std::uint32_t idRank) {
    return (static_cast<Key>(POINTS_TOP - points) << 32) | idRank;
}
std::int32_t PointsOf(Key key) {
    return static_cast<std::int32_t>(POINTS_TOP - static_cast<std::int64_t>(key >> 32));
}
std::uint32_t IdRankOf(Key key) {
    return static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

// Least significant digit first, a byte at a time; a byte all keys share (most of
// the points bytes) costs no pass.
void RadixSort(std::vector<Key>& keys, std::vector<Key>& scratch) {
    constexpr int BYTES = sizeof(Key);
    std::array<std::array<std::size_t, 256>, BYTES> counts{};
    for (const Key k : keys) {
        for (int b = 0; b < BYTES; ++b) {
            ++counts[static_cast<std::size_t>(b)][(k >> (8 * b)) & 0xFFu];
        }
    }
    scratch.resize(keys.size());
    for (int b = 0; b < BYTES; ++b) {
        auto& count = counts[static_cast<std::size_t>(b)];
        if (std::find(count.begin(), count.end(), keys.size()) != count.end()) {
            continue;
        }
        std::size_t offset = 0;
        for (std::size_t& c : count) {
            offset += std::exchange(c, offset);
        }
        for (const Key k : keys) {
            scratch[count[(k >> (8 * b)) & 0xFFu]++] = k;
        }
        keys.swap(scratch);
    }
}

void Fill(Subgroup& list, const std::vector<Row>& rows, std::vector<Key>& keys,
          std::vector<Key>& scratch, const Roster& roster) {
    keys.clear();
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back(KeyOf(row.points, roster.rankOf[row.player]));
    }
    RadixSort(keys, scratch);
    list.entries.reserve(keys.size() + 1);  // room for the player's own entry
    for (const Key k : keys) {
        const std::uint32_t p = roster.byId[IdRankOf(k)];
        list.entries.push_back({roster.Name(p), roster.Id(p), PointsOf(k)});
    }
    list.total += keys.size();
}

// After the own entry took the local record's points (or joined at the end), it
// moves to its place; the rest of the list is in order already.
void Settle(Subgroup& list, const std::string& ownId) {
    auto& e = list.entries;
    const int place = list.PlaceOf(ownId);
    if (place < 1) {
        return;
    }
    const auto at = e.begin() + (place - 1);
    auto before = [](const Entry& a, const Entry& b) {
        return a.points != b.points ? a.points > b.points : a.id < b.id;
    };
    if (at != e.begin() && before(*at, *(at - 1))) {
        std::rotate(std::upper_bound(e.begin(), at, *at, before), at, at + 1);
    } else if (at + 1 != e.end() && before(*(at + 1), *at)) {
        std::rotate(at, at + 1, std::lower_bound(at + 1, e.end(), *at, before));
    }
}

}  // namespace

Model Build(const std::vector<NuvPlayerRank>& records, const NuvPlayer& own, const Rules& rules,
            Model model) {
    const Viewer viewer = ViewerOf(own, rules);
    if (model.partial || HoldsEntries(model)) {
        // A model that already lists players: add to it the plain way.
        ThemeIds themeIds;
        for (const NuvPlayerRank& record : records) {
            if (!NeedsAdmitting(record, themeIds)) {
                model.Add(record, viewer, rules);
            } else if (auto admitted = Admit(record)) {
                model.Add(*admitted, viewer, rules);
            }
        }
        model.RefreshOwn(own, viewer);
        model.Sort();
        return model;
    }
    const Roster roster = Gather(records, viewer, rules, model);
    const Rows& rows = roster.rows;
    std::vector<Key> keys, scratch;
    Fill(model.GeneralRank, rows.general, keys, scratch, roster);
    Fill(model.PerformanceRank, rows.performance, keys, scratch, roster);
    Fill(model.PositionRank, rows.position, keys, scratch, roster);
    for (std::size_t i = 0; i < rows.levels.size(); ++i) {
        Fill(model.LevelRanks.subgroups[i], rows.levels[i], keys, scratch, roster);
    }
    for (std::size_t i = 0; i < rows.themes.size(); ++i) {
        Fill(model.ThemeRanks.subgroups[i], rows.themes[i], keys, scratch, roster);
    }
    const std::size_t themesBefore = model.ThemeRanks.subgroups.size();
    model.RefreshOwn(own, viewer);
    for (Subgroup* s : {&model.GeneralRank, &model.PerformanceRank, &model.PositionRank}) {
        Settle(*s, viewer.id);
    }
    for (Subgroup& s : model.LevelRanks.subgroups) {
        Settle(s, viewer.id);
    }
    for (std::size_t i = 0; i < model.ThemeRanks.subgroups.size(); ++i) {
        Subgroup& s = model.ThemeRanks.subgroups[i];
        if (i < themesBefore) {
            Settle(s, viewer.id);
        } else {
            s.Sort();  // a theme only the local record has: its one entry
        }
    }
    return model;
}

}  // namespace Ranking
