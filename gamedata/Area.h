#pragma once
// An ordered run of stages with a theme. Also the shape of a store campaign's
// area and of the weekly cleaning area.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "gamedata/ByteForm.h"
#include "gamedata/ContentTypes.h"
#include "gamedata/Stage.h"

namespace GameData {

class Area {
public:
    std::string name;
    std::string ID;
    std::string databaseId;
    std::vector<std::shared_ptr<Stage>> stages;
    engine::Color primaryColor;
    engine::Color secondaryColor;
    PortraitType portrait = PortraitType::Full;

    Area() = default;
    // Copies would share their stages; use NewFromClone / CopyProperties instead.
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    std::int32_t TotalPoints() const;
    float Points() const;
    float PotentialPoints() const;
    std::int32_t TotalQuestions() const;
    float QuestionsAnswered() const;
    bool IsComplete() const;
    bool AreaInProgress() const;
    // Complete stages ÷ stages; an area without stages counts as done.
    float AreaProgress() const;
    // Answered questions ÷ questions; for an area without questions 1 when it is
    // complete and 0 otherwise, never a division by zero.
    float QuestionProgress() const;
    int GetNextStageIndex() const;
    int CompleteStageCount() const;

    void Configure(std::int32_t pointsEasy, std::int32_t pointsMedium, std::int32_t pointsHard,
                   bool reset);
    void Reset();
    void Fill();
    float CompressPoints(float pointsToDistribute);

    static std::shared_ptr<Area> NewFromClone(const Area& area);
    void CopyProperties(const Area& area);

    // Stage count byte, then 14 bytes per stage.
    void ToByteArray(ByteForm::Bytes& out) const;
    // A new area holding the saved stages (counters only); null on a short record.
    static std::shared_ptr<Area> NewFromByteArray(ByteForm::ByteView in, std::size_t& pos);
    // Reads a saved record into the existing stages; saved stages this area does
    // not have are read and dropped. False on a short record (position then
    // stands after the last whole stage read).
    bool FromByteArray(ByteForm::ByteView in, std::size_t& pos);
};

}  // namespace GameData
