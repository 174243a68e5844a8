/*
 * Two channel events change the player record in place: a quiz result adds its points to the
 * total, theme and level scores, and a new points value overwrites ScoreNormalized. The
 * subscriptions last from OnEnable to OnDisable. A record whose total is still 0 takes another
 * path, where the total and level scores are rebuilt from the levels list instead of from the
 * quiz's sum.
 */
#include "backend/SendPlayerRankUpdate.h"

#include <cmath>
#include <limits>

#include "backend/Ranking.h"
#include "framework/RequiredWires.h"
#include "quiz/QuestionResult.h"

namespace {

// A question's points as a whole number, toward zero, held inside int32.
std::int32_t WholePoints(float p) {
    // NaN and the infinities count as 0 points, so one bad question cannot spoil the sums.
    if (!std::isfinite(p)) {
        return 0;
    }
    const double t = std::trunc(static_cast<double>(p));
    // The limits are compared as doubles, which hold every int32 exactly; casting a value outside
    // the range would be undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(t);
}

}  // namespace

void SendPlayerRankUpdate::OnEnable() {
    RequireWires("SendPlayerRankUpdate", {{"onQuizResult", onQuizResult},
                                          {"currentLevelIndex", currentLevelIndex},
                                          {"player", player},
                                          {"points", points}});
    subscriptions_.AddIf(onQuizResult, &QuizResultVar::ValueSet,
                         [this](const std::shared_ptr<Quiz::QuizResult>& r) { OnQuizEnd(r); });
    subscriptions_.AddIf(points, &IntVar::ValueSet,
                         [this](const std::int32_t& total) { OnPointsSet(total); });
}

void SendPlayerRankUpdate::OnDisable() {
    subscriptions_.Clear();
}

void SendPlayerRankUpdate::OnQuizEnd(const std::shared_ptr<Quiz::QuizResult>& quizResult) {
    const auto record = player ? player->Value() : nullptr;
    if (!record || !quizResult) {
        return;
    }
    using Ranking::SaturatingAdd;
    const int level = currentLevelIndex ? currentLevelIndex->Value() : 0;
    auto themes = record->ScoreByTheme;
    std::int32_t sum = 0;
    if (quizResult->QuestionResults) {
        for (const auto& result : *quizResult->QuestionResults) {
            if (!result) {
                continue;
            }
            const std::int32_t p = WholePoints(result->Points);
            const auto& question = result->Question;
            // A question without a theme still counts towards the sum, just not towards a theme.
            if (question && question->Theme && !question->Theme->empty()) {
                themes[*question->Theme] = SaturatingAdd(themes[*question->Theme], p);
            }
            sum = SaturatingAdd(sum, p);
        }
    }
    record->ScoreByTheme = std::move(themes);
    // With Score 30 and a quiz sum of 12, the total becomes 42 and the current level gains 12.
    if (record->Score != 0) {
        record->Score = SaturatingAdd(record->Score, sum);
        // Every level key is there, whichever were missing: counting keys and adding
        // the count's text never ends when, say, "0" and "2" are there already.
        for (int i = 0; i < LEVEL_KEYS; ++i) {
            record->ScoreByLevel.try_emplace(std::to_string(i), 0);
        }
        auto& mine = record->ScoreByLevel[std::to_string(level)];
        mine = SaturatingAdd(mine, sum);
        return;
    }
    // No score yet: it starts from the points of every level played so far.
    std::int32_t total = 0;
    // The quiz's sum is not added here: total and level scores come from the levels alone. With
    // two levels, keys "0" and "1" are overwritten, and "2" and "3" are added as 0 only if absent.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::int32_t p = levels[i] ? WholePoints(levels[i]->Points()) : 0;
        record->ScoreByLevel[std::to_string(i)] = p;
        total = SaturatingAdd(total, p);
    }
    for (int i = 0; i < LEVEL_KEYS; ++i) {
        record->ScoreByLevel.try_emplace(std::to_string(i), 0);
    }
    record->Score = total;
}

void SendPlayerRankUpdate::OnPointsSet(const std::int32_t& total) {
    if (const auto record = player ? player->Value() : nullptr) {
        record->ScoreNormalized = total;
    }
}
