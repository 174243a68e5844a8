/*
 * Works out what one quiz is worth and what the player has earned in it, and packs that progress
 * into a fixed-size save record. Points come from multiplying the three correct counters by the
 * points per answer. Those points and the question mix are not in the record, so a loaded stage
 * needs them from its definition, through Configure or CopyProperties, before its totals mean
 * anything.
 */
#include "gamedata/Stage.h"

#include <algorithm>

namespace GameData {

std::int32_t Stage::TotalPoints() const {
    return questionsEasy * easyPoints_ + questionsMedium * mediumPoints_ +
           questionsHard * hardPoints_;
}

float Stage::Points() const {
    return CorrectEasy * static_cast<float>(easyPoints_) +
           CorrectMedium * static_cast<float>(mediumPoints_) +
           CorrectHard * static_cast<float>(hardPoints_);
}

std::int32_t Stage::TotalQuestions() const {
    return questionsEasy + questionsMedium + questionsHard;
}

// All or nothing: a 4/1/1 mix counts as 6 once the stage is complete and as 0 before that,
// whatever the counters hold.
float Stage::QuestionsAnswered() const {
    return complete_ ? static_cast<float>(TotalQuestions()) : 0.0f;
}

void Stage::Configure(std::int32_t easyPoints, std::int32_t mediumPoints, std::int32_t hardPoints,
                      bool reset) {
    easyPoints_ = easyPoints;
    mediumPoints_ = mediumPoints;
    hardPoints_ = hardPoints;
    // Without a reset the counters and the complete flag survive, so points can be attached to a
    // stage that already carries progress.
    if (reset) {
        Reset();
    }
}

void Stage::Reset() {
    CorrectEasy = 0;
    CorrectMedium = 0;
    CorrectHard = 0;
    complete_ = false;
}

// Full marks plus choice 1; CompressPoints alone leaves the choice as it was.
void Stage::Fill() {
    CompressPoints();
    itenChoice_ = 1;
}

void Stage::CompressPoints() {
    complete_ = true;
    CorrectEasy = static_cast<float>(questionsEasy);
    CorrectMedium = static_cast<float>(questionsMedium);
    CorrectHard = static_cast<float>(questionsHard);
}

// Fills easy, then medium, then hard. With a 4/1/1 mix at 10/15/20 points, 50 points give 4 easy
// (40) and 10/15 = 0.67 medium, and Points() is 50 again. The stage becomes complete even for an
// amount of 0, and anything above TotalPoints() is dropped.
void Stage::DistributePoints(float pointsToDistribute) {
    complete_ = true;
    CorrectEasy = 0;
    CorrectMedium = 0;
    CorrectHard = 0;
    // The amount is in points; each counter takes points ÷ points per answer and
    // never more answers than the stage asks, so the repacked stage is worth what
    // was distributed.
    float p = pointsToDistribute;
    const auto fill = [&p](float& counter, std::int32_t questions, std::int32_t perAnswer) {
        // A kind without questions or points is skipped and leaves p for the next kind; this also
        // keeps the division below away from zero.
        if (p <= 0 || questions <= 0 || perAnswer <= 0) {
            return;
        }
        const float capacity = static_cast<float>(questions) * static_cast<float>(perAnswer);
        if (p < capacity) {
            counter = std::min(static_cast<float>(questions), p / static_cast<float>(perAnswer));
            p = 0;
            return;
        }
        counter = static_cast<float>(questions);
        p -= capacity;
    };
    fill(CorrectEasy, questionsEasy, easyPoints_);
    fill(CorrectMedium, questionsMedium, mediumPoints_);
    fill(CorrectHard, questionsHard, hardPoints_);
}

// Copies the definition only. The counters, the complete flag and the choice stay, so a definition
// can be laid over saved progress.
void Stage::CopyProperties(const Stage& stage) {
    stageName = stage.stageName;
    ID = stage.ID;
    sequenceID = stage.sequenceID;
    backgroundID = stage.backgroundID;
    badge = stage.badge;
    questionsEasy = stage.questionsEasy;
    questionsMedium = stage.questionsMedium;
    questionsHard = stage.questionsHard;
    easyPoints_ = stage.easyPoints_;
    mediumPoints_ = stage.mediumPoints_;
    hardPoints_ = stage.hardPoints_;
}

// Two bytes and three four-byte floats make up BYTE_SIZE. FromByteArray reads them in this same
// order, so both must change together.
void Stage::ToByteArray(ByteForm::Bytes& out) const {
    ByteForm::WriteByte(out, complete_ ? 1 : 0);
    ByteForm::WriteByte(out, itenChoice_);
    ByteForm::WriteFloat(out, CorrectEasy);
    ByteForm::WriteFloat(out, CorrectMedium);
    ByteForm::WriteFloat(out, CorrectHard);
}

std::shared_ptr<Stage> Stage::NewFromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    auto stage = std::make_shared<Stage>();
    if (!stage->FromByteArray(in, pos)) {
        return nullptr;
    }
    return stage;
}

bool Stage::FromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    // The first test keeps the unsigned subtraction from wrapping when pos is past the end. With
    // 20 bytes, pos 6 leaves 14 and passes, pos 7 leaves 13 and fails.
    if (pos > in.size() || in.size() - pos < BYTE_SIZE) {
        return false;
    }
    std::uint8_t complete = 0;
    std::uint8_t choice = 0;
    float easy = 0;
    float medium = 0;
    float hard = 0;
    ByteForm::ReadByte(in, pos, complete);
    ByteForm::ReadByte(in, pos, choice);
    ByteForm::ReadFloat(in, pos, easy);
    ByteForm::ReadFloat(in, pos, medium);
    ByteForm::ReadFloat(in, pos, hard);
    complete_ = complete == 1;
    itenChoice_ = choice;
    CorrectEasy = easy;
    CorrectMedium = medium;
    CorrectHard = hard;
    return true;
}

}  // namespace GameData
