#pragma once
// Keeps the score fields of the logged-in player's own record up to date after
// every quiz: the total, the current level's and each theme's points, and the
// points of the current progress. The record reaches the store with its next save.
#include <memory>
#include <vector>

#include "backend/BackendVariables.h"
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/Level.h"
#include "quiz/QuizAssets.h"

class SendPlayerRankUpdate : public engine::Component {
public:
    // The level keys of ScoreByLevel: "0" to "3".
    static constexpr int LEVEL_KEYS = 4;

    QuizResultVar* onQuizResult = nullptr;
    IntVar* currentLevelIndex = nullptr;
    NuvPlayerObj* player = nullptr;
    std::vector<std::shared_ptr<GameData::Level>> levels;
    IntVar* points = nullptr;

    void OnQuizEnd(const std::shared_ptr<Quiz::QuizResult>& quizResult);
    void OnPointsSet(const std::int32_t& total);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
