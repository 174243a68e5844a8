#pragma once
// The pool of every question on the device and the choice of each quiz's
// questions: a main list that meets the stage's quota of hard, medium and easy
// questions (nearest level first, least asked first, the current area and store
// campaign before others), and spares without pictures for the session.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "quiz/QuestionSource.h"
#include "quiz/Questions.h"
#include "quiz/QuizAssets.h"

namespace Quiz {

// How often a question was asked, kept in the preferences under "E" + Id + "T".
class BasicQuestionExtraData {
public:
    explicit BasicQuestionExtraData(const AwsApi::Questions::BasicQuestion& question);
    std::string ID;
    std::int32_t times = 0;
    void Save() const;
};

class QuestionsSorter : public engine::Component {
public:
    static constexpr const char* EASY = "Easy";
    static constexpr const char* MEDIUM = "Medium";
    static constexpr const char* HARD = "Hard";
    static constexpr const char* FILE_NAME = "/questions.bin";
    static constexpr const char* RESOURCE_NAME = "questions";

    using QuestionPtr = AwsApi::Questions::QuestionPtr;
    using QuestionSequence = AwsApi::Questions::QuestionSequence;

    // The picture bucket's base address, ending with "/"; picture fields are relative to it.
    std::string LINK;
    QuestionSource* questionsRepository = nullptr;
    QuestionSequence allQuestions;
    std::unordered_map<const AwsApi::Questions::BasicQuestion*, BasicQuestionExtraData>
        questionsExtras;
    QuestionResultVar* questionResult = nullptr;

    // The usage counter the selection sorts by, kept under "C" + Id.
    class QuestionBaseCount {
    public:
        std::int32_t count = 0;
        std::string id;
        static std::int32_t GetCount(const QuestionPtr& question);
        static void AddCount(const QuestionPtr& question);
        // Forgets the counters held in memory (tests start from the preferences).
        static void Clear();
    };

    void OnQuestionsLoaded();
    QuestionSequence GetQuestionSequenceNew(std::int32_t easy, std::int32_t medium,
                                            std::int32_t hard, std::int32_t level,
                                            QuestionSequence& extras,
                                            const std::optional<std::string>& area,
                                            const std::optional<std::string>& campaign);
    // By exact level and area with logged fall-backs; `extras` left empty when there are none.
    std::optional<QuestionSequence> GetQuestionSequence(std::int32_t easy, std::int32_t medium,
                                                        std::int32_t hard, std::int32_t level,
                                                        std::optional<QuestionSequence>& extras,
                                                        const std::optional<std::string>& area);

    void SaveQuestionsToFile();
    // The file's records; the built-in resource's when there is no file or the file
    // is unreadable, damaged, of another version or empty (one warning says why);
    // nothing when the built-in set is missing or damaged too.
    std::optional<QuestionSequence> LoadQuestionsFromFile();
    // Where the cache file is: the persistent data folder + FILE_NAME.
    static std::filesystem::path CacheFilePath();

    static int GetIntFromDifficulty(const std::optional<std::string>& difficulty);

    void SortLoadedQuestions();
    void OnQuestionResult(const QuestionResultPtr& result);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::int32_t Times(const QuestionPtr& question) const;
    Subscriptions subscriptions_;
};

}  // namespace Quiz
