#pragma once
// A level of the content tree: its areas in play order, the points per right
// answer and the pass mark.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Variables.h"
#include "gamedata/Area.h"
#include "gamedata/ByteForm.h"
#include "gamedata/ContentTypes.h"

namespace GameData {

class Level {
public:
    std::string assetName;  // the level's id in the content files
    std::string levelName;
    std::vector<std::shared_ptr<Area>> areas;
    std::int32_t questionEasyPoints = 0;
    std::int32_t questionMedumPoints = 0;
    std::int32_t questionHardPoints = 0;
    float pointZonePass = 0.65f;
    FloatVar* relativePointsObj = nullptr;  // wired at composition; may stay empty
    ProgressionType progressionType = ProgressionType::None;

    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    std::int32_t TotalPoints() const;
    float Points() const;
    float PotentialPoints() const;
    std::int32_t TotalQuestions() const;
    float QuestionsAnswered() const;
    float RelativePoints() const;
    // Answered questions ÷ questions; 1 for a complete level without questions, else 0.
    float QuestionProgress() const;
    // Points ÷ potential points; 1 while nothing has been played.
    float PointProgress() const;

    void Configure();
    void Update();
    int GetNextAreaIndex() const;
    bool IsComplete() const;
    void Reset();
    void Fill();
    std::shared_ptr<Area> GetAreaById(std::string_view areaID) const;
    void CompressPoints();

    // The level's part of the save: area count byte, then each area record.
    void ToByteArray(ByteForm::Bytes& out) const;
    // Reads saved counters into the existing areas and stages, dropping saved
    // areas and stages the content does not have, then runs Update. False on a
    // short record.
    bool FromByteArray(ByteForm::ByteView in, std::size_t& pos);
};

}  // namespace GameData
