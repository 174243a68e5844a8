/*
 * Packs the player's progress into one byte blob and restores it from there. A save starts when
 * savePlayerDataEvent is raised: SavePlayerData stamps the date, BuildBytes writes the fields, and
 * the transport text goes into stringToSend. A load goes from LoadPlayerData through
 * LoadFromString to LoadFromBytes, where OwnPart::Read parses, ApplyOwnPart sets the variables and
 * levels, and ReadSections handles the rest before onPlayerDataLoaded is raised. The fields carry
 * no tags, so the order in BuildBytes must match the order of the reads exactly. A null variable
 * pointer is allowed: it is written as a fallback value and skipped on load.
 */
#include "gamedata/PlayerSave.h"

#include <cstdio>

#include <algorithm>
#include <chrono>

#include "engine/platform/LittleEndian.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/SaveBlobText.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

namespace {

using ByteForm::Bytes;
using ByteForm::ReadByte;
using ByteForm::ReadFloat;
using ByteForm::ReadInt64;
using ByteForm::ReadUInt16;
using ByteForm::WriteByte;
using ByteForm::WriteFloat;
using ByteForm::WriteInt64;
using ByteForm::WriteUInt16;

// Ticks (100 ns) from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

// The cast to unsigned keeps the bit pattern, so -1 is stored as FF FF FF FF and ReadInt32 turns
// it back into -1.
void WriteInt32(Bytes& out, std::int32_t value) {
    engine::AppendLittleEndian(out, static_cast<std::uint32_t>(value));
}

bool ReadInt32(ByteForm::ByteView in, std::size_t& pos, std::int32_t& value) {
    std::uint32_t v = 0;
    if (!engine::ReadLittleEndian(in, pos, v)) {
        return false;
    }
    value = static_cast<std::int32_t>(v);
    return true;
}

// A variable that is not wired still takes its place in the blob with the fallback, so the fields
// after it do not shift.
template <class T>
T ValueOr(const VariableGeneric<T>* var, T fallback = T{}) {
    return var ? var->Value() : fallback;
}
template <class T, class E>
T ValueOr(const VariableGeneric<T, E>* var, T fallback = T{}) {
    return var ? var->Value() : fallback;
}

template <class V, class T>
void SetIf(V* var, const T& value) {
    if (var)
        var->Value(value);
}

// One second after the start of 1970 gives UNIX_EPOCH_TICKS + 10,000,000. Anything finer than 100
// ns is cut off.
std::int64_t ToTicks(const DateTime& time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return UNIX_EPOCH_TICKS + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}

// UTF-16 of the nickname, capped at 127 code units without splitting a pair.
std::u16string NicknameUnits(const std::string& nickname) {
    std::u16string units;
    if (!engine::Utf8ToUtf16(nickname, units)) {
        engine::Log::Warning("The nickname is not valid UTF-8 text; it is saved empty.");
        return {};
    }
    // The blob stores the nickname's length in bytes in a single byte: 127 units make 254, while
    // 128 would make 256 and wrap to 0.
    if (units.size() > PlayerSave::MAX_NICKNAME_UNITS) {
        std::size_t keep = PlayerSave::MAX_NICKNAME_UNITS;
        // A high surrogate in the last kept place has its partner just past the cut, so 126 units
        // are kept instead of 127.
        if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) {
            --keep;  // the pair would be split
        }
        units.resize(keep);
    }
    return units;
}

// UTF-8 of saved code units; a lone surrogate becomes U+FFFD.
std::string UnitsText(std::u16string units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A high surrogate followed by a low one is a valid pair, and the extra step of i passes
        // over both. Without it the low half would be taken for a lone surrogate on the next turn.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            units[i] = 0xFFFD;
        }
    }
    std::string out;
    engine::Utf16ToUtf8(units, out);
    return out;
}

// Gives null when nothing usable is behind the pointer, so callers need one check only. The result
// is a bare pointer that keeps nothing alive; use it at once and do not store it.
AvatarConfigurator* ActiveConfigurator(const IntPtrVar* pointer) {
    if (!pointer) {
        return nullptr;
    }
    try {
        return pointer->Get<AvatarConfigurator>().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// The blob's own part (everything before the one-time actions) as read, before
// any of it reaches a variable. Its pieces in blob order; `complete` counts how
// many were read whole.
struct PlayerSave::OwnPart {
    // The order gives the test for a piece: it was read whole when `complete` is greater than its
    // value. With `complete` at 3, NICKNAME, AVATAR and COUNTERS (0 to 2) are usable and
    // INFO_UPDATE (3) is not.
    enum Piece { NICKNAME, AVATAR, COUNTERS, INFO_UPDATE, POSITION, LEVELS, PIECES };
    int complete = 0;
    std::u16string nickname;
    std::uint8_t avatarSelection = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> avatarPairs;
    std::int32_t counters[2] = {};
    float sums[4] = {};
    std::int32_t categories[6] = {};
    std::int64_t infoUpdateTicks = 0;
    std::uint8_t position[6] = {};
    std::size_t levelsAt = 0;  // where the level records start; read whole, applied later

    bool Whole() const { return complete == PIECES; }
    // Reads from `pos` (just past the version byte) as far as the bytes go.
    void Read(ByteForm::ByteView in, std::size_t& pos);
};

// Fills only this struct and returns at the first piece that is cut short, leaving `complete` at
// the last whole one. Fields of the unfinished piece may already hold values, so they must not be
// used without checking `complete`.
void PlayerSave::OwnPart::Read(ByteForm::ByteView in, std::size_t& pos) {
    std::uint8_t n = 0;
    // The length counts bytes, not characters. It is compared with what remains before subspan,
    // which must not be asked for more than the view holds.
    if (!ReadByte(in, pos, n) || in.size() - pos < n) {
        return;
    }
    nickname = SaveBlobText::BytesToUnits(in.subspan(pos, n));
    pos += n;
    complete = NICKNAME + 1;

    std::uint8_t groups = 0;
    // Each group takes two bytes, item then colour, so 3 groups need 6 more bytes. Checking them
    // all here lets the loop index without further tests.
    if (!ReadByte(in, pos, avatarSelection) || !ReadByte(in, pos, groups) ||
        in.size() - pos < std::size_t{groups} * 2) {
        return;
    }
    for (std::uint8_t g = 0; g < groups; ++g, pos += 2) {
        avatarPairs.emplace_back(in[pos], in[pos + 1]);
    }
    complete = AVATAR + 1;

    for (auto& c : counters) {
        if (!ReadInt32(in, pos, c))
            return;
    }
    for (auto& f : sums) {
        if (!ReadFloat(in, pos, f))
            return;
    }
    for (auto& c : categories) {
        if (!ReadInt32(in, pos, c))
            return;
    }
    // This piece is 48 bytes: two counters, four sums and six category counts of 4 bytes each. A
    // cut anywhere in it drops all twelve.
    complete = COUNTERS + 1;

    if (!ReadInt64(in, pos, infoUpdateTicks))
        return;
    complete = INFO_UPDATE + 1;

    for (auto& b : position) {
        if (!ReadByte(in, pos, b))
            return;
    }
    complete = POSITION + 1;

    // The levels are walked with a separate position, and the areas built on the way are thrown
    // away. This proves that every record is whole before ApplyOwnPart touches a live level, since
    // a level half overwritten could not be undone.
    std::size_t at = pos;
    std::uint8_t levelCount = 0;
    if (!ReadByte(in, at, levelCount))
        return;
    for (std::uint8_t k = 0; k < levelCount; ++k) {
        std::uint8_t areas = 0;
        if (!ReadByte(in, at, areas))
            return;
        for (std::uint8_t j = 0; j < areas; ++j) {
            if (!Area::NewFromByteArray(in, at))
                return;
        }
    }
    // `levelsAt` keeps the place of the level count for the second reading, while `pos` moves on
    // to the first section, where ReadSections continues.
    levelsAt = pos;
    pos = at;
    complete = LEVELS + 1;
}

// Uses the same cut as the save, so a name passed through here is not shortened again when it is
// stored. Text that is not valid UTF-8 comes back empty.
std::string PlayerSave::CapNickname(const std::string& nickname) {
    std::string out;
    engine::Utf16ToUtf8(NicknameUnits(nickname), out);
    return out;
}

void PlayerSave::OnEnable() {
    if (savePlayerDataEvent) {
        subscriptions_.Add(savePlayerDataEvent->Event,
                           DelegateVoid::Bind<&PlayerSave::SavePlayerData>(this));
    }
}

void PlayerSave::OnDisable() {
    subscriptions_.Clear();
}

ByteForm::Bytes PlayerSave::ToBytes() const {
    return BuildBytes(lastInfoUpdate ? ToTicks(lastInfoUpdate->Value()) : 0);
}

// The date is a parameter, not read from lastInfoUpdate, so that LoadFromBytes can rebuild a blob
// with the date it was saved with. A field added or moved here needs the same change in
// OwnPart::Read or ReadSections, and a new VERSION, because older blobs would be read at the wrong
// places.
ByteForm::Bytes PlayerSave::BuildBytes(std::int64_t infoUpdateTicks) const {
    Bytes out;
    WriteByte(out, VERSION);
    const std::u16string nick = NicknameUnits(ValueOr(nicknameObj));
    WriteByte(out, static_cast<std::uint8_t>(nick.size() * 2));
    const Bytes nickBytes = SaveBlobText::UnitsToBytes(nick);
    out.insert(out.end(), nickBytes.begin(), nickBytes.end());
    // Only the low byte is stored, so selections from 0 to 255 survive a save and load.
    WriteByte(out, static_cast<std::uint8_t>(ValueOr(avatarSelection)));

    const AvatarConfigurator* avatar = ActiveConfigurator(avatarConfiguratorPointer);
    // The cap keeps the one-byte count equal to the number of pairs written. With no configurator
    // the count is 0 and no pairs follow.
    const std::size_t groups = avatar ? std::min<std::size_t>(avatar->options.size(), 255) : 0;
    WriteByte(out, static_cast<std::uint8_t>(groups));
    for (std::size_t g = 0; g < groups; ++g) {
        const auto& group = avatar->options[g];
        const ColorGroup* palette = group.ActivePalette();
        // A group with colours only has no item to store, but it still writes a 0 so that each
        // pair stays two bytes wide. ApplyOwnPart ignores that byte for such a group.
        WriteByte(out, group.colorOnly ? 0 : static_cast<std::uint8_t>(group.index));
        WriteByte(out, palette ? static_cast<std::uint8_t>(palette->Index()) : 0);
    }

    WriteInt32(out, ValueOr(questionsAnswered));
    WriteInt32(out, ValueOr(questionsCorrect));
    WriteFloat(out, ValueOr(totalTime));
    WriteFloat(out, ValueOr(remainingTime));
    WriteFloat(out, ValueOr(totalPoints));
    WriteFloat(out, ValueOr(gainedPoints));
    // These six must stay in the order of categoryVars in ApplyOwnPart, or a count would come back
    // in another category.
    for (const IntVar* v :
         {discernmentQuestionsAnswered, discernmentQuestionsCorrect, observationQuestionsAnswered,
          observationQuestionsCorrect, memoryQuestionsAnswered, memoryQuestionsCorrect}) {
        WriteInt32(out, ValueOr(v));
    }
    WriteInt64(out, infoUpdateTicks);
    for (const IntVar* v :
         {maxLevel, maxArea, maxStage, currentLevelIndex, currentAreaIndex, currentStageIndex}) {
        WriteByte(out, static_cast<std::uint8_t>(ValueOr(v)));
    }
    const std::size_t levelCount = std::min<std::size_t>(levels.size(), 255);
    WriteByte(out, static_cast<std::uint8_t>(levelCount));
    for (std::size_t k = 0; k < levelCount; ++k) {
        levels[k]->ToByteArray(out);
    }
    // A section without an owner still writes an empty form of itself, because ReadSections
    // expects all of them in their places whether or not they are wired.
    if (actionsManager) {
        actionsManager->ToByteArray(out);
    } else {
        WriteUInt16(out, 0);
    }
    if (questionThemes) {
        questionThemes->ToByteArray(out);
    } else {
        WriteUInt16(out, 0);
    }
    if (storeEventManager) {
        storeEventManager->ToByteArray(out);
    } else {
        WriteStoreEvents(out, {});
    }
    WriteByte(out, static_cast<std::uint8_t>(ValueOr(cleanWeekIndex, -1)));
    // Zeros fill the blob up to a multiple of 4, so 61 bytes become 64. Loading stops after the
    // week and does not look at them.
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
    return out;
}

std::string PlayerSave::Digest(const ByteForm::Bytes& bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    // The XOR comes before the multiplication, which is what makes this the 1a variant. The
    // product is meant to wrap at 64 bits.
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::to_string(bytes.size()) + " bytes, digest " + hex;
}

void PlayerSave::SavePlayerData() {
    // The date is set before ToBytes reads it, so the blob carries the time of this save and not
    // of the one before.
    SetIf(lastInfoUpdate,
          std::chrono::time_point_cast<DateTime::duration>(std::chrono::system_clock::now()));
    const Bytes bytes = ToBytes();
    // The backend logs the save as queued, and as written once the store has it.
    if (stringToSend) {
        stringToSend->Value(SaveBlobText::ToTransport(bytes));
    }
}

void PlayerSave::LoadPlayerData(const std::string& preferences) {
    LoadFromString(preferences);
}

void PlayerSave::LoadFromString(const std::string& data) {
    // An empty text means there is no save, so the defaults apply without a warning. The event is
    // still raised, because its followers wait for it in either case.
    if (data.empty()) {
        ResetToDefault();
        if (onPlayerDataLoaded)
            onPlayerDataLoaded->Rise();
        return;
    }
    const auto bytes = SaveBlobText::FromTransport(data);
    // Text can decode to zero bytes, which is refused as well because even the version byte is
    // missing.
    if (!bytes || bytes->empty()) {
        engine::Log::Warning(
            "The saved player data is in no known form; the progress starts anew.");
        ResetToDefault();
        if (onPlayerDataLoaded)
            onPlayerDataLoaded->Rise();
        return;
    }
    LoadFromBytes(*bytes);
}

void PlayerSave::LoadFromBytes(const ByteForm::Bytes& bytes) {
    OwnPart own;
    if (bytes.empty() || bytes[0] != VERSION) {
        if (!bytes.empty()) {
            engine::Log::Warning("The saved player data has version " + std::to_string(bytes[0]) +
                                 ", not " + std::to_string(VERSION) +
                                 "; the progress starts anew.");
        }
        ResetToDefault();
    } else {
        // Each piece is read whole before it changes anything, and each is read once:
        // a piece cut short changes nothing, and what follows it starts anew.
        std::size_t pos = 1;
        // Starts at 1, past the version byte checked above.
        own.Read(bytes, pos);
        // The reset must come before ApplyOwnPart, or it would wipe the pieces just restored. For
        // a blob that ends inside the position bytes, the nickname, avatar and counters are then
        // laid over the defaults, while position and levels stay reset.
        if (!own.Whole()) {
            ResetToDefault();
        }
        ApplyOwnPart(own, bytes);
        // The sections are tried only when the own part is whole, since otherwise `pos` does not
        // stand at their start.
        if (!own.Whole() || !ReadSections(bytes, pos)) {
            engine::Log::Warning("The saved player data ends before its fields do (" +
                                 std::to_string(bytes.size()) +
                                 " bytes); the missing part starts anew.");
        }
    }
    // Raised after everything is in place, so followers see the restored values.
    if (onPlayerDataLoaded)
        onPlayerDataLoaded->Rise();
    if (!bytes.empty() && bytes[0] == VERSION) {
        // Written again from what was restored: the same digest as the last save
        // written means every field came back as it was. The update date is not
        // restored, so the saved one stands in for it here.
        engine::Log::Info("Player save restored: " + Digest(BuildBytes(own.infoUpdateTicks)));
    }
}

void PlayerSave::ApplyOwnPart(const OwnPart& own, ByteForm::ByteView in) {
    if (own.complete > OwnPart::NICKNAME) {
        SetIf(nicknameObj, UnitsText(own.nickname));
    }
    if (own.complete > OwnPart::AVATAR) {
        // Setting the selection points the avatar pointer at its configurator first.
        SetIf(avatarSelection, static_cast<std::int32_t>(own.avatarSelection));
        AvatarConfigurator* avatar = ActiveConfigurator(avatarConfiguratorPointer);
        // Stops at the shorter of the two lists: with 5 saved pairs and 3 groups the last two
        // pairs are ignored, and with 3 pairs and 5 groups the last two groups are left alone.
        for (std::size_t g = 0; avatar && g < own.avatarPairs.size() && g < avatar->options.size();
             ++g) {
            auto& group = avatar->options[g];
            if (!group.colorOnly) {
                group.SelectItem(own.avatarPairs[g].first);
            }
            // The palette is looked up after the item is selected, so the colour goes to whichever
            // palette is active by then.
            if (ColorGroup* palette = group.ActivePalette()) {
                palette->Index(own.avatarPairs[g].second);
            }
        }
    }
    if (own.complete > OwnPart::COUNTERS) {
        SetIf(questionsAnswered, own.counters[0]);
        SetIf(questionsCorrect, own.counters[1]);
        SetIf(totalTime, own.sums[0]);
        SetIf(remainingTime, own.sums[1]);
        SetIf(totalPoints, own.sums[2]);
        SetIf(gainedPoints, own.sums[3]);
        IntVar* categoryVars[] = {discernmentQuestionsAnswered, discernmentQuestionsCorrect,
                                  observationQuestionsAnswered, observationQuestionsCorrect,
                                  memoryQuestionsAnswered,      memoryQuestionsCorrect};
        for (int i = 0; i < 6; ++i)
            SetIf(categoryVars[i], own.categories[i]);
    }
    // The update date is written, never restored.
    if (own.complete > OwnPart::POSITION) {
        // The same order as the position bytes in BuildBytes.
        IntVar* position[] = {maxLevel,          maxArea,          maxStage,
                              currentLevelIndex, currentAreaIndex, currentStageIndex};
        for (int i = 0; i < 6; ++i)
            SetIf(position[i], static_cast<std::int32_t>(own.position[i]));
    }
    if (own.complete > OwnPart::LEVELS) {
        // Read whole once already, so these reads cannot end early.
        std::size_t pos = own.levelsAt;
        std::uint8_t levelCount = 0;
        ReadByte(in, pos, levelCount);
        for (std::uint8_t k = 0; k < levelCount; ++k) {
            // Saved levels beyond those in `levels` are read and dropped. The reads below follow
            // the level record as OwnPart::Read walks it: one count byte, then that many areas.
            if (k < levels.size()) {
                levels[k]->FromByteArray(in, pos);
                continue;
            }
            std::uint8_t areas = 0;
            ReadByte(in, pos, areas);
            for (std::uint8_t j = 0; j < areas; ++j) {
                Area::NewFromByteArray(in, pos);
            }
        }
    }
}

// A false return does not undo the sections before it: if the themes are cut short, the actions
// already loaded stay.
bool PlayerSave::ReadSections(const ByteForm::Bytes& in, std::size_t& pos) {
    // Each section reads all of itself or changes nothing.
    if (actionsManager) {
        if (!actionsManager->FromByteArray(in, pos))
            return false;
    } else {
        // The section has no stored length, so a throwaway manager reads it just to move `pos` to
        // the themes.
        ActionsEvent::GenericActionsManager none;
        if (!none.FromByteArray(in, pos))
            return false;
    }
    if (questionThemes) {
        if (!questionThemes->FromByteArray(in, pos))
            return false;
    } else {
        std::uint16_t count = 0;
        std::size_t at = pos;
        // A count and then 20 bytes for each theme: 3 themes take 2 + 60 bytes. `pos` moves only
        // once all of them are known to be there.
        if (!ReadUInt16(in, at, count) || in.size() - at < std::size_t{count} * 20)
            return false;
        pos = at + std::size_t{count} * 20;
    }
    if (storeEventManager) {
        if (!storeEventManager->FromByteArray(in, pos))
            return false;
    } else {
        StoreEventList none;
        if (!ReadStoreEvents(in, pos, none))
            return false;
    }
    std::uint8_t week = 0;
    if (!ReadByte(in, pos, week))
        return false;
    SetIf(cleanWeekIndex, static_cast<std::int32_t>(week));
    return true;
}

// Does not raise onPlayerDataLoaded; the loading methods do that themselves once they are done.
void PlayerSave::ResetToDefault() {
    SetIf(nicknameObj, std::string());
    for (IntVar* v :
         {questionsAnswered, questionsCorrect, discernmentQuestionsAnswered,
          discernmentQuestionsCorrect, observationQuestionsAnswered, observationQuestionsCorrect,
          memoryQuestionsAnswered, memoryQuestionsCorrect, avatarSelection, maxLevel, maxArea,
          maxStage, currentLevelIndex, currentAreaIndex, currentStageIndex}) {
        SetIf(v, 0);
    }
    for (auto& level : levels) {
        // Update follows Reset so that it works on the cleared level.
        level->Reset();
        level->Update();
    }
}

}  // namespace GameData
