/*
 * Maps the items of the question tables to question records and decides which of them may be
 * asked. Each Schema() ties attribute names to members, inherited ones through As, and is built on
 * first use. ToQuestion turns a row that has been read into a plain record of its base type, held
 * by a shared pointer. PlayProblem expects that record and not the row, because its checks compare
 * exact types: it runs AnswerProblem first, then looks at level, theme, concept maps and card
 * count, and returns the first problem it meets.
 */
#include "backend/QuestionRows.h"

#include <typeinfo>

#include "engine/platform/Guid.h"
#include "quiz/CardsSlots.h"
#include "quiz/TextTrim.h"

namespace NuvBackend {

using namespace AwsApi::Questions;
using dynamo::RecordSchema;

namespace {

// A member of the record base, seen as a member of the row.
template <class Row, class M, class Base>
M Row::*As(M Base::*member) {
    // Callers name only Row; M and Base are deduced. The type of a member pointer names the class
    // that declares the member, so &ObjectiveQuestion::Question need not be a pointer into
    // ObjectiveQuestion itself, and the cast to the row type works for either case.
    return static_cast<M Row::*>(member);
}

template <class Row>
RecordSchema<Row>& Common(RecordSchema<Row>& schema) {
    // AreaName and ThemeName read here are only a first value: QuestionsRepository replaces them
    // by the names from the area and theme tables when it knows the question's ids.
    return schema.Field("Id", As<Row>(&BasicQuestion::Id))
        .Field("Difficulty", As<Row>(&BasicQuestion::Difficulty))
        .Field("Category", As<Row>(&BasicQuestion::Category))
        .Field("Level", As<Row>(&BasicQuestion::Level))
        .Field("Theme", As<Row>(&BasicQuestion::Theme))
        .Field("ThemeName", As<Row>(&BasicQuestion::ThemeName))
        .Field("Area", As<Row>(&BasicQuestion::Area))
        .Field("AreaName", As<Row>(&BasicQuestion::AreaName))
        .Field("Campaign", As<Row>(&BasicQuestion::Campaign))
        .Field("Verified", As<Row>(&BasicQuestion::Verified))
        .Field("InGame", As<Row>(&BasicQuestion::InGame));
}

// Returned by value and not yet const, so that each Schema() can add its own fields to the shared
// ones before it freezes the result.
template <class Row>
RecordSchema<Row> Make(const char* typeName) {
    RecordSchema<Row> schema(typeName, "", "Id");
    Common(schema);
    return schema;
}

}  // namespace

const RecordSchema<ObjectiveQuestionRow>& ObjectiveQuestionRow::Schema() {
    // The lambda runs once, at the first call, and the language makes that safe when several
    // threads arrive together. The returned reference stays valid until the program's static
    // objects are destroyed, so callers may keep it.
    static const RecordSchema<ObjectiveQuestionRow> schema = [] {
        auto s = Make<ObjectiveQuestionRow>("AwsApi.Questions.ObjectiveQuestion");
        s.Field("Question", As<ObjectiveQuestionRow>(&ObjectiveQuestion::Question))
            .Field("CorrectAnswer", As<ObjectiveQuestionRow>(&ObjectiveQuestion::CorrectAnswer))
            .Field("Answers", As<ObjectiveQuestionRow>(&ObjectiveQuestion::Answers));
        return s;
    }();
    return schema;
}

const RecordSchema<ImageQuestionRow>& ImageQuestionRow::Schema() {
    static const RecordSchema<ImageQuestionRow> schema = [] {
        auto s = Make<ImageQuestionRow>("AwsApi.Questions.ImageQuestion");
        s.Field("Question", As<ImageQuestionRow>(&ImageQuestion::Question))
            .Field("ImageUri", As<ImageQuestionRow>(&ImageQuestion::ImageUri))
            .Field("CorrectAnswer", As<ImageQuestionRow>(&ImageQuestion::CorrectAnswer))
            .Field("Answers", As<ImageQuestionRow>(&ImageQuestion::Answers));
        return s;
    }();
    return schema;
}

const RecordSchema<BooleanQuestionRow>& BooleanQuestionRow::Schema() {
    static const RecordSchema<BooleanQuestionRow> schema = [] {
        auto s = Make<BooleanQuestionRow>("AwsApi.Questions.BooleanQuestion");
        s.Field("Question", As<BooleanQuestionRow>(&BooleanQuestion::Question))
            .Field("Answer", As<BooleanQuestionRow>(&BooleanQuestion::Answer))
            .Field("Explanation", As<BooleanQuestionRow>(&BooleanQuestion::Explanation));
        return s;
    }();
    return schema;
}

const RecordSchema<CardRow>& CardRow::Schema() {
    // A card is an element inside a question's item and does not derive from BasicQuestion, so it
    // is built without Make and its shared fields.
    static const RecordSchema<CardRow> schema =
        RecordSchema<CardRow>("AwsApi.Questions.Card", "", "")
            .Field("ImageUri", &CardRow::ImageUri)
            .Field("IsCorrect", &CardRow::IsCorrect);
    return schema;
}

const RecordSchema<CardsQuestionRow>& CardsQuestionRow::Schema() {
    static const RecordSchema<CardsQuestionRow> schema = [] {
        auto s = Make<CardsQuestionRow>("AwsApi.Questions.CardsQuestion");
        // The "Cards" attribute fills CardItems, not the inherited Cards. That member holds
        // nothing from the table until ToQuestion copies the cards over.
        s.Field("Question", As<CardsQuestionRow>(&CardsQuestion::Question))
            .Field("Cards", &CardsQuestionRow::CardItems);
        return s;
    }();
    return schema;
}

const RecordSchema<ConceptQuestionRow>& ConceptQuestionRow::Schema() {
    static const RecordSchema<ConceptQuestionRow> schema = [] {
        auto s = Make<ConceptQuestionRow>("AwsApi.Questions.ConceptQuestion");
        // As with the cards, the attribute lands in the row's own ConceptMaps and reaches the
        // record's Concepts only through ToQuestion.
        s.Field("Concepts", &ConceptQuestionRow::ConceptMaps);
        return s;
    }();
    return schema;
}

QuestionPtr ObjectiveQuestionRow::ToQuestion() const {
    // Copies just the base part, so the new object's type is exactly ObjectiveQuestion.
    // AnswerProblem and PlayProblem compare with typeid, which does not match derived classes: a
    // row handed to them directly would fall through their type branches and escape those checks.
    return std::make_shared<ObjectiveQuestion>(static_cast<const ObjectiveQuestion&>(*this));
}

QuestionPtr ImageQuestionRow::ToQuestion() const {
    return std::make_shared<ImageQuestion>(static_cast<const ImageQuestion&>(*this));
}

QuestionPtr BooleanQuestionRow::ToQuestion() const {
    return std::make_shared<BooleanQuestion>(static_cast<const BooleanQuestion&>(*this));
}

QuestionPtr CardsQuestionRow::ToQuestion() const {
    auto q = std::make_shared<CardsQuestion>(static_cast<const CardsQuestion&>(*this));
    std::vector<Card> cards;
    cards.reserve(CardItems.size());
    for (const auto& row : CardItems) {
        Card card;
        card.ImageUri = row.ImageUri;
        card.IsCorrect = row.IsCorrect;
        cards.push_back(std::move(card));
    }
    // Cards is set even when the row had none, so the record then holds an empty list and not a
    // missing one; the checks below count both as 0.
    q->Cards = std::move(cards);
    return q;
}

QuestionPtr ConceptQuestionRow::ToQuestion() const {
    auto q = std::make_shared<ConceptQuestion>(static_cast<const ConceptQuestion&>(*this));
    // The table's maps arrive in key order; the record keeps whatever order it is given.
    std::vector<AwsApi::Questions::ConceptMap> concepts;
    concepts.reserve(ConceptMaps.size());
    for (const auto& map : ConceptMaps) {
        concepts.emplace_back(map.begin(), map.end());
    }
    q->Concepts = std::move(concepts);
    return q;
}

namespace {

// A missing text and one of nothing but white space count the same.
bool Blank(const std::optional<std::string>& text) {
    return !text || Quiz::TrimWhiteSpace(*text).empty();
}

// Why a player could not answer the question as it stands, or the empty text.
std::string AnswerProblem(const BasicQuestion& question) {
    // Each branch only points text and answers at what its type has, and the shared checks below
    // skip what stays null. A boolean question has no answer list to check; a concept question
    // matches no branch and passes here, its texts being checked in PlayProblem.
    const std::type_info& kind = typeid(question);
    const std::optional<std::string>* text = nullptr;
    const std::optional<std::vector<std::string>>* answers = nullptr;
    std::int32_t right = 0;
    if (kind == typeid(ObjectiveQuestion)) {
        const auto& q = static_cast<const ObjectiveQuestion&>(question);
        text = &q.Question;
        answers = &q.Answers;
        right = q.CorrectAnswer;
    } else if (kind == typeid(ImageQuestion)) {
        const auto& q = static_cast<const ImageQuestion&>(question);
        text = &q.Question;
        answers = &q.Answers;
        right = q.CorrectAnswer;
    } else if (kind == typeid(BooleanQuestion)) {
        text = &static_cast<const BooleanQuestion&>(question).Question;
    } else if (kind == typeid(CardsQuestion)) {
        const auto& q = static_cast<const CardsQuestion&>(question);
        text = &q.Question;
        const std::size_t cards = q.Cards ? q.Cards->size() : 0;
        // The card count is reported only when there is a question text; with a blank text and one
        // card the result is the missing text, from the check below.
        if (!Blank(q.Question) && cards < 2) {
            return "it has " + std::to_string(cards) + " cards, fewer than two";
        }
    }
    if (text && Blank(*text)) {
        return "it has no question text";
    }
    // With four answers a right answer of 1 to 4 passes, while 0 and 5 are refused. The count is
    // checked first, so a single answer is refused even when CorrectAnswer is 1.
    if (answers) {
        const std::size_t count = *answers ? (*answers)->size() : 0;
        if (count < 2) {
            return "it has " + std::to_string(count) + " answers, fewer than two";
        }
        // CorrectAnswer counts from 1.
        if (right < 1 || static_cast<std::size_t>(right) > count) {
            return "its right answer " + std::to_string(right) + " is not one of its " +
                   std::to_string(count) + " answers";
        }
    }
    return {};
}

}  // namespace

// The order of the checks decides which reason is logged when several apply: a question with no
// text and level 9 is reported for its text only.
std::string PlayProblem(const BasicQuestion& question) {
    if (std::string problem = AnswerProblem(question); !problem.empty()) {
        return problem;
    }
    if (question.Level < 1 || question.Level > 4) {
        return "its level " + std::to_string(question.Level) + " is outside 1 to 4";
    }
    // A missing theme is refused like a malformed one and shows in the message as empty quotes.
    if (!question.Theme || !engine::Guid::Parse(*question.Theme)) {
        return "its theme id \"" + question.Theme.value_or(std::string()) + "\" is not a GUID";
    }
    if (typeid(question) == typeid(ConceptQuestion)) {
        // The concept screen reads exactly two maps, each with its three texts; a map
        // more would be left off without a word, so it is refused like a missing one.
        const auto& concept_ = static_cast<const ConceptQuestion&>(question);
        const std::size_t maps = concept_.Concepts ? concept_.Concepts->size() : 0;
        if (maps != 2) {
            return "it has " + std::to_string(maps) + " concept maps, not two";
        }
        for (std::size_t i = 0; i < maps; ++i) {
            for (const char* key : {"Concept", "Option1", "Option2"}) {
                // A key that is absent and a value of only white space are refused alike. The
                // message counts maps from 1, so a gap in the map at index 0 is reported as
                // concept map 1.
                const std::string* value =
                    AwsApi::Questions::ConceptValue((*concept_.Concepts)[i], key);
                if (!value || Quiz::TrimWhiteSpace(*value).empty()) {
                    return "its concept map " + std::to_string(i + 1) + " has no " + key;
                }
            }
        }
    }
    if (typeid(question) == typeid(CardsQuestion)) {
        const auto& cards = static_cast<const CardsQuestion&>(question);
        const std::size_t count = cards.Cards ? cards.Cards->size() : 0;
        if (count == 0) {
            return "it has no cards";
        }
        // Exactly CARD_SLOTS cards still pass; together with AnswerProblem this keeps a cards
        // question between 2 and CARD_SLOTS cards.
        if (count > Quiz::CARD_SLOTS) {
            return "it has " + std::to_string(count) + " cards, more than the " +
                   std::to_string(Quiz::CARD_SLOTS) + " the screen shows";
        }
    }
    return {};
}

}  // namespace NuvBackend
