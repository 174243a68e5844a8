// Small level trees for the tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Level.h"

namespace GameDataTest {

// Builds configured level trees from little more than question counts. MakeLevel calls MakeArea
// for each inner list, and MakeArea calls MakeStage for each entry, passing down an ID that grows
// at each step. Counts left out of an entry are zero.
struct StageQuestions {
    int easy = 0, medium = 0, hard = 0;
};

inline std::shared_ptr<GameData::Stage> MakeStage(const std::string& id, StageQuestions q) {
    auto s = std::make_shared<GameData::Stage>();
    s->ID = id;
    s->stageName = id;
    s->questionsEasy = q.easy;
    s->questionsMedium = q.medium;
    s->questionsHard = q.hard;
    return s;
}

inline std::shared_ptr<GameData::Area> MakeArea(const std::string& id,
                                                const std::vector<StageQuestions>& stages) {
    auto a = std::make_shared<GameData::Area>();
    a->ID = id;
    a->name = id;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The stage index is added to the area's ID: in a level called L, the first stage of the
        // second area is L_a1_0.
        a->stages.push_back(MakeStage(id + "_" + std::to_string(i), stages[i]));
    }
    return a;
}

// A configured level whose areas hold the given stages.
inline std::shared_ptr<GameData::Level> MakeLevel(
    const std::string& id, const std::vector<std::vector<StageQuestions>>& areas,
    int easyPoints = 10, int mediumPoints = 20, int hardPoints = 30, float pass = 0.65f) {
    auto l = std::make_shared<GameData::Level>();
    l->assetName = id;
    l->levelName = id;
    l->questionEasyPoints = easyPoints;
    l->questionMedumPoints = mediumPoints;
    l->questionHardPoints = hardPoints;
    l->pointZonePass = pass;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        l->areas.push_back(MakeArea(id + "_a" + std::to_string(i), areas[i]));
    }
    // Comes last, after the points, the pass value and all areas have been set.
    l->Configure();
    return l;
}

}  // namespace GameDataTest
