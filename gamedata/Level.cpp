/*
 * Adds up the points and questions of a level's areas and derives ratios from the sums. Nothing is
 * cached: each call walks the areas again, and the entries must not be null. Configure and
 * FromByteArray end in Update, which pushes the points ratio to relativePointsObj; Reset, Fill and
 * CompressPoints do not, so the caller has to run Update after them.
 */
#include "gamedata/Level.h"

#include <algorithm>

namespace GameData {

std::int32_t Level::TotalPoints() const {
    std::int32_t total = 0;
    for (const auto& area : areas) {
        total += area->TotalPoints();
    }
    return total;
}

float Level::Points() const {
    float total = 0;
    for (const auto& area : areas) {
        total += area->Points();
    }
    return total;
}

float Level::PotentialPoints() const {
    float total = 0;
    for (const auto& area : areas) {
        total += area->PotentialPoints();
    }
    return total;
}

std::int32_t Level::TotalQuestions() const {
    std::int32_t total = 0;
    for (const auto& area : areas) {
        total += area->TotalQuestions();
    }
    return total;
}

float Level::QuestionsAnswered() const {
    float total = 0;
    for (const auto& area : areas) {
        total += area->QuestionsAnswered();
    }
    return total;
}

float Level::RelativePoints() const {
    const std::int32_t total = TotalPoints();
    // Avoids dividing by zero for a level without points. With 26 points out of 40 the result is
    // 0.65.
    if (total == 0) {
        return 0.0f;
    }
    return Points() / static_cast<float>(total);
}

float Level::QuestionProgress() const {
    const std::int32_t total = TotalQuestions();
    if (total == 0) {
        return IsComplete() ? 1.0f : 0.0f;
    }
    return QuestionsAnswered() / static_cast<float>(total);
}

// Measures against PotentialPoints, where RelativePoints uses TotalPoints.
float Level::PointProgress() const {
    const float potential = PotentialPoints();
    if (potential == 0) {
        return 1.0f;
    }
    return Points() / potential;
}

void Level::Configure() {
    for (auto& area : areas) {
        area->Configure(questionEasyPoints, questionMedumPoints, questionHardPoints, true);
    }
    Update();
}

void Level::Update() {
    if (relativePointsObj != nullptr) {
        relativePointsObj->Value(RelativePoints());
    }
}

// Gives the first incomplete area in list order, or -1 when all are complete or there are none.
int Level::GetNextAreaIndex() const {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (!areas[i]->IsComplete()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Level::IsComplete() const {
    // all_of is true for an empty list, so a level without areas is complete and QuestionProgress
    // returns 1 for it.
    return std::all_of(areas.begin(), areas.end(), [](const auto& a) { return a->IsComplete(); });
}

void Level::Reset() {
    for (auto& area : areas) {
        area->Reset();
    }
}

void Level::Fill() {
    for (auto& area : areas) {
        area->Fill();
    }
}

std::shared_ptr<Area> Level::GetAreaById(std::string_view areaID) const {
    for (const auto& area : areas) {
        if (area->ID == areaID) {
            return area;
        }
    }
    return nullptr;
}

void Level::CompressPoints() {
    // Summed before the loop, because the loop changes the areas the sum comes from.
    float remaining = Points();
    for (auto& area : areas) {
        if (remaining > 0) {
            // Each area returns what is left for the next one; once nothing is left, the remaining
            // areas are reset.
            remaining = area->CompressPoints(remaining);
        } else {
            area->Reset();
        }
    }
}

void Level::ToByteArray(ByteForm::Bytes& out) const {
    ByteForm::WriteByte(out, static_cast<std::uint8_t>(areas.size()));
    for (const auto& area : areas) {
        area->ToByteArray(out);
    }
}

bool Level::FromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    std::uint8_t count = 0;
    if (!ByteForm::ReadByte(in, pos, count)) {
        return false;
    }
    // Reading stops at the first short area record; areas read before it keep their new values.
    // Areas beyond the saved count are not touched.
    bool whole = true;
    for (std::size_t j = 0; j < count && whole; ++j) {
        if (j < areas.size()) {
            whole = areas[j]->FromByteArray(in, pos);
        } else {
            // The surplus record is read into a temporary so that pos still moves past it. With 3
            // saved areas and 2 in the content, the third ends up here.
            Area dropped;
            whole = dropped.FromByteArray(in, pos);
        }
    }
    // Also runs after a short area record, since some areas may have changed by then.
    Update();
    return whole;
}

}  // namespace GameData
