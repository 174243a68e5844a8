/*
 * Derives an area's totals and progress from its stages and moves their state through copies and
 * byte records. Nothing is cached: each query walks the stages again, so a change in a stage shows
 * in the next call. Completion is decided by the stages themselves, and the progress figures, the
 * next index and the potential points build on it. Loading either builds a fresh area from a
 * record or fills the stages an area already has.
 */
#include "gamedata/Area.h"

#include <algorithm>

namespace GameData {

std::int32_t Area::TotalPoints() const {
    std::int32_t total = 0;
    for (const auto& stage : stages) {
        total += stage->TotalPoints();
    }
    return total;
}

float Area::Points() const {
    float total = 0;
    for (const auto& stage : stages) {
        total += stage->Points();
    }
    return total;
}

// Counts the full worth of complete stages, whatever was scored in them, whereas Points sums what
// each stage reports as earned. Incomplete stages add nothing.
float Area::PotentialPoints() const {
    float total = 0;
    for (const auto& stage : stages) {
        if (stage->Complete()) {
            total += static_cast<float>(stage->TotalPoints());
        }
    }
    return total;
}

std::int32_t Area::TotalQuestions() const {
    std::int32_t total = 0;
    for (const auto& stage : stages) {
        total += stage->TotalQuestions();
    }
    return total;
}

// Counts whole stages only: with complete stages of 5 and 7 questions and an unfinished one of 6,
// the result is 12.
float Area::QuestionsAnswered() const {
    std::int32_t total = 0;
    for (const auto& stage : stages) {
        if (stage->Complete()) {
            total += stage->TotalQuestions();
        }
    }
    return static_cast<float>(total);
}

// True for an area without stages, which AreaProgress matches by returning 1.
bool Area::IsComplete() const {
    return std::all_of(stages.begin(), stages.end(), [](const auto& s) { return s->Complete(); });
}

// Needs at least one complete and one incomplete stage; work inside a first, unfinished stage does
// not count.
bool Area::AreaInProgress() const {
    if (IsComplete()) {
        return false;
    }
    return std::any_of(stages.begin(), stages.end(), [](const auto& s) { return s->Complete(); });
}

int Area::CompleteStageCount() const {
    return static_cast<int>(
        std::count_if(stages.begin(), stages.end(), [](const auto& s) { return s->Complete(); }));
}

float Area::AreaProgress() const {
    if (stages.empty()) {
        return 1.0f;
    }
    return static_cast<float>(CompleteStageCount()) / static_cast<float>(stages.size());
}

float Area::QuestionProgress() const {
    const std::int32_t total = TotalQuestions();
    if (total == 0) {
        return IsComplete() ? 1.0f : 0.0f;
    }
    return QuestionsAnswered() / static_cast<float>(total);
}

// The first incomplete stage in order, even if later ones are complete; -1 when none is left, so
// check before indexing.
int Area::GetNextStageIndex() const {
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (!stages[i]->Complete()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Area::Configure(std::int32_t pointsEasy, std::int32_t pointsMedium, std::int32_t pointsHard,
                     bool reset) {
    for (auto& stage : stages) {
        stage->Configure(pointsEasy, pointsMedium, pointsHard, reset);
    }
}

void Area::Reset() {
    for (auto& stage : stages) {
        stage->Reset();
    }
}

void Area::Fill() {
    for (auto& stage : stages) {
        stage->Fill();
    }
}

// Hands points out in stage order and returns what did not fit. With stages worth 10, 20 and 30
// and 25 points, the first is compressed, the second gets the remaining 15, the third is reset and
// 0 comes back.
float Area::CompressPoints(float pointsToDistribute) {
    for (auto& stage : stages) {
        // Written as a negated comparison so that NaN also lands here and resets the stage.
        if (!(pointsToDistribute > 0)) {
            stage->Reset();
            continue;
        }
        const float capacity = static_cast<float>(stage->TotalPoints());
        if (pointsToDistribute >= capacity) {
            stage->CompressPoints();
            pointsToDistribute -= capacity;
        } else {
            stage->DistributePoints(pointsToDistribute);
            pointsToDistribute = 0;
        }
    }
    return pointsToDistribute;
}

// Gives the look and an equal number of new, default stages; name, ID and stage contents stay
// unset until CopyProperties is called, which needs the stages to exist already.
std::shared_ptr<Area> Area::NewFromClone(const Area& area) {
    auto clone = std::make_shared<Area>();
    clone->primaryColor = area.primaryColor;
    clone->secondaryColor = area.secondaryColor;
    clone->portrait = area.portrait;
    clone->stages.reserve(area.stages.size());
    for (std::size_t i = 0; i < area.stages.size(); ++i) {
        clone->stages.push_back(std::make_shared<Stage>());
    }
    return clone;
}

void Area::CopyProperties(const Area& area) {
    name = area.name;
    ID = area.ID;
    primaryColor = area.primaryColor;
    secondaryColor = area.secondaryColor;
    portrait = area.portrait;
    // Extra stages on either side are left alone; none are added or removed.
    const std::size_t n = std::min(stages.size(), area.stages.size());
    for (std::size_t i = 0; i < n; ++i) {
        stages[i]->CopyProperties(*area.stages[i]);
    }
}

void Area::ToByteArray(ByteForm::Bytes& out) const {
    ByteForm::WriteByte(out, static_cast<std::uint8_t>(stages.size()));
    for (const auto& stage : stages) {
        stage->ToByteArray(out);
    }
}

std::shared_ptr<Area> Area::NewFromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    // Reads through a local position, so the caller's position moves only once the whole record
    // has been read.
    std::size_t at = pos;
    std::uint8_t count = 0;
    if (!ByteForm::ReadByte(in, at, count)) {
        return nullptr;
    }
    auto area = std::make_shared<Area>();
    for (std::uint8_t i = 0; i < count; ++i) {
        auto stage = Stage::NewFromByteArray(in, at);
        if (!stage) {
            return nullptr;
        }
        area->stages.push_back(std::move(stage));
    }
    pos = at;
    return area;
}

// Works on the caller's position directly, and a failure keeps the stages already loaded. Stages
// beyond the saved count keep their present values.
bool Area::FromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    std::uint8_t count = 0;
    if (!ByteForm::ReadByte(in, pos, count)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i < stages.size()) {
            if (!stages[i]->FromByteArray(in, pos)) {
                return false;
            }
        } else {
            // The surplus stage must still be read, so that the position ends past this record and
            // whatever follows is read from the right byte.
            Stage dropped;
            if (!dropped.FromByteArray(in, pos)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace GameData
