#pragma once
// Question records as the cloud tables and the cache file hold them. A record is
// identified by the object itself, so they travel as shared pointers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quiz/QuestionType.h"

namespace AwsApi::Questions {

class BasicQuestion {
public:
    BasicQuestion() = default;
    BasicQuestion(const BasicQuestion&) = default;
    BasicQuestion& operator=(const BasicQuestion&) = default;
    virtual ~BasicQuestion() = default;

    std::optional<std::string> Id;
    std::optional<std::string> Difficulty;
    std::optional<std::string> Category;
    std::int32_t Level = 0;
    std::optional<std::string> Theme;
    std::optional<std::string> ThemeName;
    std::optional<std::string> Area;
    std::optional<std::string> AreaName;
    std::optional<std::string> Campaign;
    std::optional<std::string> Verified;
    std::optional<std::string> InGame;

    // The identifier for messages: empty when absent.
    std::string IdText() const { return Id.value_or(std::string()); }
};

class ObjectiveQuestion : public BasicQuestion {
public:
    std::optional<std::string> Question;
    std::int32_t CorrectAnswer = 0;  // counted from 1
    std::optional<std::vector<std::string>> Answers;
};

class ImageQuestion : public BasicQuestion {
public:
    std::optional<std::string> Question;
    std::optional<std::string> ImageUri;
    std::int32_t CorrectAnswer = 0;  // counted from 1
    std::optional<std::vector<std::string>> Answers;
};

class BooleanQuestion : public BasicQuestion {
public:
    std::optional<std::string> Question;
    bool Answer = false;
    std::optional<std::string> Explanation;
};

class Card {
public:
    std::optional<std::string> ImageUri;
    bool IsCorrect = false;
};

class CardsQuestion : public BasicQuestion {
public:
    std::optional<std::string> Question;
    std::optional<std::vector<Card>> Cards;
};

// One concept's texts ("Concept", "Option1", "Option2") in the order they were
// read, repeated keys included, so a cache file from any writer is written back
// exactly as it came.
using ConceptMap = std::vector<std::pair<std::string, std::string>>;
// The value under `key`; the last one when the key repeats. Null when absent.
const std::string* ConceptValue(const ConceptMap& map, std::string_view key);

class ConceptQuestion : public BasicQuestion {
public:
    std::optional<std::vector<ConceptMap>> Concepts;
};

using QuestionPtr = std::shared_ptr<BasicQuestion>;
// A list handed between components; the session consumes it in place.
using QuestionSequence = std::vector<QuestionPtr>;
using QuestionSequencePtr = std::shared_ptr<QuestionSequence>;

// "Easy" 0, "Medium" 1, "Hard" 2; anything else, absent included, 0. Exact match.
int DifficultyRank(const std::optional<std::string>& difficulty);

}  // namespace AwsApi::Questions
