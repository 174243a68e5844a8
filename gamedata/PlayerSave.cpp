#include "gamedata/PlayerSave.h"

#include <cstdio>

#include <algorithm>
#include <chrono>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/SaveBlobText.h"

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

void WriteInt32(Bytes& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

bool ReadInt32(const Bytes& in, std::size_t& pos, std::int32_t& value) {
    if (in.size() - std::min(pos, in.size()) < 4) {
        return false;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[pos + i]) << (8 * i);
    }
    value = static_cast<std::int32_t>(v);
    pos += 4;
    return true;
}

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
    if (units.size() > PlayerSave::MAX_NICKNAME_UNITS) {
        std::size_t keep = PlayerSave::MAX_NICKNAME_UNITS;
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

void StoreEventListSection::ToByteArray(ByteForm::Bytes& out) const {
    const std::size_t count = std::min<std::size_t>(events.size(), 65535);
    WriteUInt16(out, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        events[i]->ToByteArray(out);
    }
}

bool StoreEventListSection::FromByteArray(const ByteForm::Bytes& in, std::size_t& pos) {
    std::size_t at = pos;
    std::uint16_t count = 0;
    if (!ReadUInt16(in, at, count)) {
        return false;
    }
    std::vector<std::shared_ptr<StoreEvent>> read;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto ev = std::make_shared<StoreEvent>();
        if (!ev->FromByteArray(in, at)) {
            return false;
        }
        read.push_back(std::move(ev));
    }
    events = std::move(read);
    pos = at;
    if (loaded) {
        loaded(events);
    }
    return true;
}

std::string PlayerSave::CapNickname(const std::string& nickname) {
    std::string out;
    engine::Utf16ToUtf8(NicknameUnits(nickname), out);
    return out;
}

void PlayerSave::OnEnable() {
    if (savePlayerDataEvent) {
        savePlayerDataEvent->Event.Subscribe(DelegateVoid::Bind<&PlayerSave::SavePlayerData>(this));
    }
}

void PlayerSave::OnDisable() {
    if (savePlayerDataEvent) {
        savePlayerDataEvent->Event.Unsubscribe(
            DelegateVoid::Bind<&PlayerSave::SavePlayerData>(this));
    }
}

ByteForm::Bytes PlayerSave::ToBytes() const {
    Bytes out;
    WriteByte(out, VERSION);
    const std::u16string nick = NicknameUnits(ValueOr(nicknameObj));
    WriteByte(out, static_cast<std::uint8_t>(nick.size() * 2));
    const Bytes nickBytes = SaveBlobText::UnitsToBytes(nick);
    out.insert(out.end(), nickBytes.begin(), nickBytes.end());
    WriteByte(out, static_cast<std::uint8_t>(ValueOr(avatarSelection)));

    const AvatarConfigurator* avatar = ActiveConfigurator(avatarConfiguratorPointer);
    const std::size_t groups = avatar ? std::min<std::size_t>(avatar->options.size(), 255) : 0;
    WriteByte(out, static_cast<std::uint8_t>(groups));
    for (std::size_t g = 0; g < groups; ++g) {
        const auto& group = avatar->options[g];
        const ColorGroup* palette = group.ActivePalette();
        WriteByte(out, group.colorOnly ? 0 : static_cast<std::uint8_t>(group.index));
        WriteByte(out, palette ? static_cast<std::uint8_t>(palette->Index()) : 0);
    }

    WriteInt32(out, ValueOr(questionsAnswered));
    WriteInt32(out, ValueOr(questionsCorrect));
    WriteFloat(out, ValueOr(totalTime));
    WriteFloat(out, ValueOr(remainingTime));
    WriteFloat(out, ValueOr(totalPoints));
    WriteFloat(out, ValueOr(gainedPoints));
    for (const IntVar* v :
         {discernmentQuestionsAnswered, discernmentQuestionsCorrect, observationQuestionsAnswered,
          observationQuestionsCorrect, memoryQuestionsAnswered, memoryQuestionsCorrect}) {
        WriteInt32(out, ValueOr(v));
    }
    WriteInt64(out, lastInfoUpdate ? ToTicks(lastInfoUpdate->Value()) : 0);
    for (const IntVar* v :
         {maxLevel, maxArea, maxStage, currentLevelIndex, currentAreaIndex, currentStageIndex}) {
        WriteByte(out, static_cast<std::uint8_t>(ValueOr(v)));
    }
    const std::size_t levelCount = std::min<std::size_t>(levels.size(), 255);
    WriteByte(out, static_cast<std::uint8_t>(levelCount));
    for (std::size_t k = 0; k < levelCount; ++k) {
        levels[k]->ToByteArray(out);
    }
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
        WriteUInt16(out, 0);
    }
    WriteByte(out, static_cast<std::uint8_t>(ValueOr(cleanWeekIndex, -1)));
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
    return out;
}

std::string PlayerSave::Digest(const ByteForm::Bytes& bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::to_string(bytes.size()) + " bytes, digest " + hex;
}

void PlayerSave::SavePlayerData() {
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
    if (data.empty()) {
        ResetToDefault();
        if (onPlayerDataLoaded)
            onPlayerDataLoaded->Rise();
        return;
    }
    const auto bytes = SaveBlobText::FromTransport(data);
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
    if (bytes.empty() || bytes[0] != VERSION) {
        if (!bytes.empty()) {
            engine::Log::Warning("The saved player data has version " + std::to_string(bytes[0]) +
                                 ", not " + std::to_string(VERSION) +
                                 "; the progress starts anew.");
        }
        ResetToDefault();
    } else if (!ReadInto(bytes)) {
        // What the blob holds is kept; everything after its end takes the defaults.
        engine::Log::Warning("The saved player data ends before its fields do (" +
                             std::to_string(bytes.size()) +
                             " bytes); the missing part starts anew.");
        ResetToDefault();
        ReadInto(bytes);
    }
    if (onPlayerDataLoaded)
        onPlayerDataLoaded->Rise();
    if (!bytes.empty() && bytes[0] == VERSION) {
        // Written again from what was restored: the same digest as the last save
        // written means every field came back as it was.
        engine::Log::Info("Player save restored: " + Digest(ToBytes()));
    }
}

bool PlayerSave::ReadInto(const ByteForm::Bytes& in) {
    std::size_t pos = 1;
    std::uint8_t n = 0;
    if (!ReadByte(in, pos, n) || in.size() - pos < n) {
        return false;
    }
    std::u16string nick = SaveBlobText::BytesToUnits(ByteForm::ByteView(in).subspan(pos, n));
    pos += n;
    SetIf(nicknameObj, UnitsText(std::move(nick)));

    std::uint8_t selection = 0;
    if (!ReadByte(in, pos, selection))
        return false;
    SetIf(avatarSelection, static_cast<std::int32_t>(selection));
    std::uint8_t groups = 0;
    if (!ReadByte(in, pos, groups))
        return false;
    AvatarConfigurator* avatar = ActiveConfigurator(avatarConfiguratorPointer);
    for (std::uint8_t g = 0; g < groups; ++g) {
        std::uint8_t item = 0;
        std::uint8_t colour = 0;
        if (!ReadByte(in, pos, item) || !ReadByte(in, pos, colour))
            return false;
        if (!avatar || g >= avatar->options.size()) {
            continue;
        }
        auto& group = avatar->options[g];
        if (!group.colorOnly) {
            group.SelectItem(item);
        }
        if (ColorGroup* palette = group.ActivePalette()) {
            palette->Index(colour);
        }
    }

    std::int32_t counters[2];
    float sums[4];
    std::int32_t categories[6];
    std::int64_t ignoredTicks = 0;
    for (auto& c : counters) {
        if (!ReadInt32(in, pos, c))
            return false;
    }
    for (auto& s : sums) {
        if (!ReadFloat(in, pos, s))
            return false;
    }
    for (auto& c : categories) {
        if (!ReadInt32(in, pos, c))
            return false;
    }
    SetIf(questionsAnswered, counters[0]);
    SetIf(questionsCorrect, counters[1]);
    SetIf(totalTime, sums[0]);
    SetIf(remainingTime, sums[1]);
    SetIf(totalPoints, sums[2]);
    SetIf(gainedPoints, sums[3]);
    IntVar* categoryVars[] = {discernmentQuestionsAnswered, discernmentQuestionsCorrect,
                              observationQuestionsAnswered, observationQuestionsCorrect,
                              memoryQuestionsAnswered,      memoryQuestionsCorrect};
    for (int i = 0; i < 6; ++i)
        SetIf(categoryVars[i], categories[i]);
    if (!ReadInt64(in, pos, ignoredTicks))
        return false;  // written, never restored

    IntVar* position[] = {maxLevel,          maxArea,          maxStage,
                          currentLevelIndex, currentAreaIndex, currentStageIndex};
    for (IntVar* v : position) {
        std::uint8_t b = 0;
        if (!ReadByte(in, pos, b))
            return false;
        SetIf(v, static_cast<std::int32_t>(b));
    }

    std::uint8_t levelCount = 0;
    if (!ReadByte(in, pos, levelCount))
        return false;
    for (std::uint8_t k = 0; k < levelCount; ++k) {
        if (k < levels.size()) {
            if (!levels[k]->FromByteArray(in, pos))
                return false;
            continue;
        }
        std::uint8_t areas = 0;
        if (!ReadByte(in, pos, areas))
            return false;
        for (std::uint8_t j = 0; j < areas; ++j) {
            if (!Area::NewFromByteArray(in, pos))
                return false;
        }
    }

    if (actionsManager) {
        if (!actionsManager->FromByteArray(in, pos))
            return false;
    } else {
        ActionsEvent::GenericActionsManager none;
        if (!none.FromByteArray(in, pos))
            return false;
    }
    if (questionThemes) {
        if (!questionThemes->FromByteArray(in, pos))
            return false;
    } else {
        std::uint16_t count = 0;
        if (!ReadUInt16(in, pos, count) || in.size() - pos < count * 20u)
            return false;
        pos += count * 20u;
    }
    if (storeEventManager) {
        if (!storeEventManager->FromByteArray(in, pos))
            return false;
    } else {
        StoreEventListSection none;
        if (!none.FromByteArray(in, pos))
            return false;
    }
    std::uint8_t week = 0;
    if (!ReadByte(in, pos, week))
        return false;
    SetIf(cleanWeekIndex, static_cast<std::int32_t>(week));
    return true;
}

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
        level->Reset();
        level->Update();
    }
}

}  // namespace GameData
