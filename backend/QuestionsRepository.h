#pragma once
// Downloads, once per run, the question themes, the area names and the five
// question tables; names each question's theme and area; then announces that all
// question data is present. Each table has its own routine that waits for a safe
// connection and scans again every 15 seconds until the table has arrived.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "backend/AWSShell.h"
#include "backend/BackendVariables.h"
#include "backend/Records.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "gamedata/Level.h"
#include "quiz/QuestionSource.h"

namespace AwsApi::Questions {

class QuestionsRepository : public engine::Component, public Quiz::QuestionSource {
public:
    enum class QuestionsResource : std::int32_t {
        Themes = 0,
        Areas = 1,
        ObjectiveQuestion = 2,
        BooleanQuestion = 3,
        CardsQuestion = 4,
        ConceptQuestion = 5,
        ImageQuestion = 6,
    };
    static constexpr int RESOURCE_COUNT = 7;
    static constexpr float RESCAN_WAIT = 15.0f;
    static constexpr const char* IN_GAME = "InGame";

    static inline QuestionsRepository* _instance = nullptr;

    std::map<std::type_index, QuestionsResource> _resourceMap;
    std::map<std::string, std::string> _themesDictionary;
    std::map<std::string, std::string> _areasDictionary;
    SceneEvent<> OnAllQuestionsResourcesLoaded;
    AWSShellObj* awsShell = nullptr;
    AWSAPIObj* aws = nullptr;
    std::vector<std::shared_ptr<GameData::Level>> levels;
    IntPtrVar* questionThemesVar = nullptr;
    std::int32_t cachedCount = 0;
    // Whether a request may go out now; the connectivity monitor's Safe by default.
    std::function<bool()> isSafe;

    const std::vector<NuvBackend::QuestionTheme>& QuestionThemes() const { return themes_; }
    const std::vector<NuvBackend::QuestionArea>& QuestionAreas() const { return areas_; }
    // One list per question kind, in the order Objective, Boolean, Cards, Concept, Image.
    const std::map<QuestionsResource, QuestionSequence>& Questions() const { return questions_; }
    QuestionSequence AllQuestions() const override;

    void OnSetAWSShell(const std::shared_ptr<AWSShell>& shell);

    // Receivers (public so a delivery can be replayed in tests).
    void ReceiveThemes(const std::optional<std::vector<NuvBackend::QuestionTheme>>& list);
    void ReceiveAreas(const std::optional<std::vector<NuvBackend::QuestionArea>>& list);
    void ReceiveQuestionList(std::type_index kind, QuestionsResource resource,
                             const std::optional<QuestionSequence>& list);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleCached(QuestionsResource resource);
    void ApplyAreaNames();
    void ApplyThemeNames();
    void StartQuestionTable(QuestionsResource resource, std::type_index kind,
                            const std::string& kindName, float wait);
    std::shared_ptr<NuvBackend::Aws> Service() const;
    bool SafeNow() const;

    template <class Row>
    engine::Routine LoadTable(std::function<void(std::optional<std::vector<Row>>)> callback,
                              std::string tableName,
                              std::optional<NuvBackend::Aws::ScanFilter> filter, float wait);

    std::vector<NuvBackend::QuestionTheme> themes_;
    std::vector<NuvBackend::QuestionArea> areas_;
    std::map<QuestionsResource, QuestionSequence> questions_;
    std::weak_ptr<AWSShell> shell_;
    bool registered_ = false;
    // From Awake to OnDestroy, not enable to disable: the one repository serves the
    // tables for the whole run and must hear of a new shell even while inactive.
    Subscriptions shellWatch_;
};

}  // namespace AwsApi::Questions
