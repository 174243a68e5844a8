#pragma once
// How the five question tables' items map onto the question records. Each row
// type is its record plus a schema; cards and concept maps go through their own
// row shapes and are copied into the record after reading.
#include <map>
#include <string>
#include <vector>

#include "dynamo/RecordSchema.h"
#include "quiz/Questions.h"

namespace NuvBackend {

class ObjectiveQuestionRow : public AwsApi::Questions::ObjectiveQuestion {
public:
    static const dynamo::RecordSchema<ObjectiveQuestionRow>& Schema();
    AwsApi::Questions::QuestionPtr ToQuestion() const;
};

class ImageQuestionRow : public AwsApi::Questions::ImageQuestion {
public:
    static const dynamo::RecordSchema<ImageQuestionRow>& Schema();
    AwsApi::Questions::QuestionPtr ToQuestion() const;
};

class BooleanQuestionRow : public AwsApi::Questions::BooleanQuestion {
public:
    static const dynamo::RecordSchema<BooleanQuestionRow>& Schema();
    AwsApi::Questions::QuestionPtr ToQuestion() const;
};

class CardRow {
public:
    std::optional<std::string> ImageUri;
    bool IsCorrect = false;
    static const dynamo::RecordSchema<CardRow>& Schema();
};

class CardsQuestionRow : public AwsApi::Questions::CardsQuestion {
public:
    std::vector<CardRow> CardItems;
    static const dynamo::RecordSchema<CardsQuestionRow>& Schema();
    AwsApi::Questions::QuestionPtr ToQuestion() const;
};

class ConceptQuestionRow : public AwsApi::Questions::ConceptQuestion {
public:
    std::vector<std::map<std::string, std::string>> ConceptMaps;
    static const dynamo::RecordSchema<ConceptQuestionRow>& Schema();
    AwsApi::Questions::QuestionPtr ToQuestion() const;
};

// Why a question must stay out of play, or the empty text when it may be asked:
// no question text, fewer than two answers or cards, a right answer that is not
// one of the answers (CorrectAnswer counts from 1), a level outside 1 to 4, a
// theme id that is not a GUID, a concept question without two complete concept
// maps (Concept, Option1, Option2 all filled).
std::string PlayProblem(const AwsApi::Questions::BasicQuestion& question);

}  // namespace NuvBackend
