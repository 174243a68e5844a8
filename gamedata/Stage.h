#pragma once
// One quiz of a level's area: its question mix, the points per right answer and
// the player's counters. Every progress figure is computed on read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/Badge.h"
#include "gamedata/ByteForm.h"

namespace GameData {

class Stage {
public:
    static constexpr std::size_t BYTE_SIZE = 14;

    std::string stageName;
    std::string ID;
    std::string sequenceID;
    std::string backgroundID;
    std::shared_ptr<const Badge> badge;

    std::int32_t questionsEasy = 0;
    std::int32_t questionsMedium = 0;
    std::int32_t questionsHard = 0;

    // Whole numbers in play; fractional only after a repack of a failed level.
    float CorrectEasy = 0;
    float CorrectMedium = 0;
    float CorrectHard = 0;

    bool Complete() const { return complete_; }
    void SetComplete(bool value) { complete_ = value; }
    std::uint8_t ItenChoice() const { return itenChoice_; }
    void SetItenChoice(std::uint8_t value) { itenChoice_ = value; }

    std::int32_t EasyPoints() const { return easyPoints_; }
    std::int32_t MediumPoints() const { return mediumPoints_; }
    std::int32_t HardPoints() const { return hardPoints_; }

    std::int32_t TotalPoints() const;
    float Points() const;
    std::int32_t TotalQuestions() const;
    float QuestionsAnswered() const;

    void AddCorrectEasy(float amount) { CorrectEasy += amount; }
    void AddCorrectMedium(float amount) { CorrectMedium += amount; }
    void AddCorrectHard(float amount) { CorrectHard += amount; }

    void Configure(std::int32_t easyPoints, std::int32_t mediumPoints, std::int32_t hardPoints,
                   bool reset);
    void Reset();
    void Fill();
    void CompressPoints();
    void DistributePoints(float pointsToDistribute);
    void CopyProperties(const Stage& stage);

    // Complete, ItenChoice and the three counters: 14 bytes.
    void ToByteArray(ByteForm::Bytes& out) const;
    static std::shared_ptr<Stage> NewFromByteArray(ByteForm::ByteView in, std::size_t& pos);
    // Reads a record into this stage; on a short record nothing changes and false is returned.
    bool FromByteArray(ByteForm::ByteView in, std::size_t& pos);

private:
    bool complete_ = false;
    std::uint8_t itenChoice_ = 0;
    std::int32_t easyPoints_ = 0;
    std::int32_t mediumPoints_ = 0;
    std::int32_t hardPoints_ = 0;
};

}  // namespace GameData
