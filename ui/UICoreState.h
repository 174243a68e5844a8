#pragma once
// The numbers of the core screen state, shared by the state machine and every screen.
#include <cstdint>

namespace UI {

enum class CoreState : std::int32_t {
    None = 0,
    Login = 1,
    Avatar = 2,
    Status = 3,
    Statistics = 4,
    ResultCorrect = 5,
    ResultIncorrect = 6,
    ResultTimeout = 7,
    PersonalDevelopment = 8,
    RankingChooser = 9,
    Dialog = 10,
    LevelProgression = 11,
    AreaProgression = 12,
    AvatarSelection = 13,
    LevelSelection = 14,
    Ranking = 15,
    RankingGroup = 16,
    // After a quiz's last answer, before the quiz ends.
    QuizSummary = 17,
};

constexpr std::int32_t ToInt(CoreState s) {
    return static_cast<std::int32_t>(s);
}

}  // namespace UI
