#pragma once
// The quiz's per-answer event as the progression follows it. The quiz folder sits
// above this one, so the composition hands the progression an adapter of the
// quiz's event (Quiz::ProgressionAnswers); the progression follows it while active
// and lets go of it when disabled.
namespace GameData {

class GameProgression;

class AnswerFeed {
public:
    virtual ~AnswerFeed() = default;
    // From now on each answered question is scored by `progression`.
    virtual void Follow(GameProgression& progression) = 0;
    // Undoes the most recent Follow of `progression`; nothing if there is none.
    virtual void Unfollow(GameProgression& progression) = 0;
};

}  // namespace GameData
