#pragma once
// The player's whole progress as one string in the cloud player record: written
// at every save, read back at every login. Version 22 layout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/ByteForm.h"
#include "gamedata/GenericActionsManager.h"
#include "gamedata/Level.h"
#include "gamedata/SaveSection.h"

namespace GameData {

class PlayerSave : public engine::Component {
public:
    static constexpr std::uint8_t VERSION = 22;
    static constexpr std::size_t MAX_NICKNAME_UNITS = 127;

    // The player record's Preferences reach LoadPlayerData through the login
    // sequence, which fixes the order of the player's followers.
    Callback* onPlayerDataLoaded = nullptr;
    Callback* savePlayerDataEvent = nullptr;
    StringVar* stringToSend = nullptr;
    StringVar* nicknameObj = nullptr;
    IntVar* avatarSelection = nullptr;
    IntPtrVar* avatarConfiguratorPointer = nullptr;
    IntVar* questionsAnswered = nullptr;
    IntVar* questionsCorrect = nullptr;
    FloatVar* totalTime = nullptr;
    FloatVar* remainingTime = nullptr;
    FloatVar* totalPoints = nullptr;
    FloatVar* gainedPoints = nullptr;
    IntVar* discernmentQuestionsAnswered = nullptr;
    IntVar* discernmentQuestionsCorrect = nullptr;
    IntVar* observationQuestionsAnswered = nullptr;
    IntVar* observationQuestionsCorrect = nullptr;
    IntVar* memoryQuestionsAnswered = nullptr;
    IntVar* memoryQuestionsCorrect = nullptr;
    DateTimeVar* lastInfoUpdate = nullptr;
    IntVar* maxLevel = nullptr;
    IntVar* maxArea = nullptr;
    IntVar* maxStage = nullptr;
    IntVar* currentLevelIndex = nullptr;
    IntVar* currentAreaIndex = nullptr;
    IntVar* currentStageIndex = nullptr;
    std::vector<std::shared_ptr<Level>> levels;
    ActionsEvent::GenericActionsManager* actionsManager = nullptr;
    SaveSection* questionThemes = nullptr;
    SaveSection* storeEventManager = nullptr;
    IntVar* cleanWeekIndex = nullptr;

    // Builds the blob and sets `stringToSend` to its stored text.
    void SavePlayerData();
    // The Preferences text of the record that was just set into the player variable.
    void LoadPlayerData(const std::string& preferences);
    // Either stored form; anything unreadable gives the defaults and one warning.
    // Raises onPlayerDataLoaded in every case.
    void LoadFromString(const std::string& data);
    void ResetToDefault();

    ByteForm::Bytes ToBytes() const;
    // Loads blob bytes (the reverse of ToBytes); raises onPlayerDataLoaded.
    void LoadFromBytes(const ByteForm::Bytes& bytes);

    // "N bytes, digest X" (FNV-1a): the save's fingerprint in the log.
    static std::string Digest(const ByteForm::Bytes& bytes);

    // UTF-8 text cut to at most 127 UTF-16 code units, never inside a pair.
    static std::string CapNickname(const std::string& nickname);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OwnPart;
    ByteForm::Bytes BuildBytes(std::int64_t infoUpdateTicks) const;
    // What was read whole of the blob's own part, into the variables and levels.
    void ApplyOwnPart(const OwnPart& own, ByteForm::ByteView in);
    // The one-time actions, the themes, the campaigns and the week, in this order;
    // false at the first one cut short.
    bool ReadSections(const ByteForm::Bytes& in, std::size_t& pos);
    Subscriptions subscriptions_;
};

}  // namespace GameData
