#pragma once
// The quiz's per-answer event as the progression follows it. The quiz folder sits
// above this one, so the composition hands the progression an adapter of the
// quiz's event (Quiz::ProgressionAnswers); the progression follows it while active,
// through its own subscriptions, so that disabling it lets go of it.
class Subscriptions;

namespace GameData {

class GameProgression;

class AnswerFeed {
public:
    virtual ~AnswerFeed() = default;
    // From now on, until `subscriptions` is cleared, each answered question is scored
    // by `progression`.
    virtual void Follow(GameProgression& progression, Subscriptions& subscriptions) = 0;
};

}  // namespace GameData
