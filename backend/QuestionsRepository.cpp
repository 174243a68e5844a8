/*
 * Loads the quiz themes, areas and five question tables from the cloud tables and keeps the
 * questions that may be played in memory. When a shell arrives, one routine per table scans until
 * a scan succeeds, then hands the rows to the receive method for its kind. Each receiver accepts
 * one list per kind, stores it and counts it. At the last count the area and theme names are
 * copied into the questions and the loaded event fires. The receivers work only in the registered
 * instance, which Awake must set first.
 */
#include "backend/QuestionsRepository.h"

#include "backend/QuestionRows.h"
#include "backend/Tables.h"
#include "engine/platform/Log.h"
#include "framework/InternetConnectivity.h"
#include "quiz/QuestionThemes.h"

namespace AwsApi::Questions {

using NuvBackend::QuestionArea;
using NuvBackend::QuestionTheme;

namespace {

// Gives each resource the type key under which Awake registers it and the receivers look it up.
// Question kinds use the record types, not the row types that are scanned. A value outside the
// enum falls through to void.
std::type_index KindOf(QuestionsRepository::QuestionsResource resource) {
    using R = QuestionsRepository::QuestionsResource;
    switch (resource) {
        case R::Themes:
            return typeid(QuestionTheme);
        case R::Areas:
            return typeid(QuestionArea);
        case R::ObjectiveQuestion:
            return typeid(ObjectiveQuestion);
        case R::BooleanQuestion:
            return typeid(BooleanQuestion);
        case R::CardsQuestion:
            return typeid(CardsQuestion);
        case R::ConceptQuestion:
            return typeid(ConceptQuestion);
        case R::ImageQuestion:
            return typeid(ImageQuestion);
    }
    return typeid(void);
}

}  // namespace

// The first instance registers itself and stays; a later one removes itself before it touches the
// shared pointer, the map or the shell variable.
void QuestionsRepository::Awake() {
    if (_instance && _instance != this) {
        RemoveSelf();
        return;
    }
    _instance = this;
    registered_ = true;
    // The map lists the kinds still awaited. It must be filled before a shell is handled below,
    // because a list whose kind is absent is dropped.
    for (int r = 0; r < RESOURCE_COUNT; ++r) {
        const auto resource = static_cast<QuestionsResource>(r);
        _resourceMap.emplace(KindOf(resource), resource);
    }
    KeepAlive();
    if (awsShell) {
        // The shell may have been set before this component woke, so the current value is handled
        // first and later ones through the subscription. A null value starts nothing.
        OnSetAWSShell(awsShell->Value());
        shellWatch_.Add(
            awsShell->ValueSet,
            Delegate<std::shared_ptr<AWSShell>>::Bind<&QuestionsRepository::OnSetAWSShell>(this));
    }
}

// A duplicate that removed itself in Awake has registered nothing, so it leaves the pointer of the
// living instance alone.
void QuestionsRepository::OnDestroy() {
    if (!registered_) {
        return;
    }
    if (_instance == this) {
        _instance = nullptr;
    }
    shellWatch_.Clear();
}

// Joins the lists received so far; until the loaded event has fired, tables may be missing and
// names unfilled. The elements are the repository's own question pointers, so a change to a
// question shows everywhere.
QuestionSequence QuestionsRepository::AllQuestions() const {
    QuestionSequence all;
    for (const auto& [resource, list] : questions_) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// A check set in isSafe replaces the connectivity test.
bool QuestionsRepository::SafeNow() const {
    return isSafe ? isSafe() : InternetConnectivity::Safe();
}

// The service variable takes precedence over the shell's service. Null means neither is there at
// the moment; LoadTable asks again on each round.
std::shared_ptr<NuvBackend::Aws> QuestionsRepository::Service() const {
    if (aws && aws->Value()) {
        return aws->Value();
    }
    if (auto shell = shell_.lock()) {
        return shell->aws;
    }
    return nullptr;
}

// Scans one table until a scan succeeds, then passes its rows on once. A failed scan is logged and
// does not reach the callback, while an empty table is a success and delivers an empty list.
// Parameters are taken by value because the routine lives on after the caller's arguments are
// gone.
template <class Row>
engine::Routine QuestionsRepository::LoadTable(
    std::function<void(std::optional<std::vector<Row>>)> callback, std::string tableName,
    std::optional<NuvBackend::Aws::ScanFilter> filter, float wait) {
    // This name serves the log texts; the scan receives tableName as it was given, even when
    // empty.
    const std::string name = tableName.empty() ? Row::Schema().typeName() : tableName;
    if (wait > 0) {
        co_await engine::WaitSeconds{wait};
    }
    // Shared by the callbacks of all attempts, so whichever succeeds first stops the others from
    // delivering and ends the loop.
    auto complete = std::make_shared<bool>(false);
    // Every attempt's context lives until the table has arrived: a store slower than
    // the rescan wait still answers, and the first answer wins. Dropping them (the
    // table here, the component gone) silences what is still on its way.
    struct Attempt {
        std::shared_ptr<dynamo::Context> context;
        std::shared_ptr<bool> answered;
    };
    std::vector<Attempt> attempts;
    while (true) {
        while (!SafeNow()) {
            co_await engine::WaitFrames{1};
        }
        // Drops the contexts that have answered and keeps the slow ones. If attempt 1 is still
        // silent and attempt 2 has failed, 2 goes, 1 stays and attempt 3 joins it.
        std::erase_if(attempts, [](const Attempt& a) { return *a.answered; });
        if (auto service = Service()) {
            Attempt attempt{service->NewDynamoContext(), std::make_shared<bool>(false)};
            dynamo::ScanOptions options;
            options.tableName = tableName;
            options.consistentRead = true;
            if (filter) {
                options.conditions = *filter;
            }
            attempt.context->template ScanAll<Row>(
                std::move(options), [callback, complete, answered = attempt.answered,
                                     name](dynamo::ScanResult<Row> result) {
                    *answered = true;
                    if (*complete) {
                        return;  // an earlier attempt delivered the table
                    }
                    // The complete flag stays false here, so the loop starts another scan after
                    // its wait.
                    if (!result.ok()) {
                        const char* prefix = result.stage == dynamo::ScanStage::Start
                                                 ? "[Load Table "
                                                 : "[Load Table Remaining ";
                        engine::Log::Error(prefix + name + "] " + result.error->what());
                        return;
                    }
                    *complete = true;
                    callback(std::move(result.items));
                });
            attempts.push_back(std::move(attempt));
        } else {
            engine::Log::Error("[Load Table " + name + "] no backend service");
        }
        // Also paces the rounds in which no service was found. After a delivery the routine
        // lingers until this wait ends, then returns and releases the remaining contexts.
        co_await engine::WaitSeconds{RESCAN_WAIT};
        if (*complete) {
            co_return;
        }
    }
}

// Starts the filtered scan of one question table. The row type must be known at compile time,
// hence a case for each kind; themes and areas have receivers of their own and start nothing here.
void QuestionsRepository::StartQuestionTable(QuestionsResource resource, std::type_index kind,
                                             const std::string& kindName, float wait) {
    NuvBackend::Aws::ScanFilter inGame{dynamo::ScanCondition{
        "InGame", dynamo::ScanOperator::Equal, dynamo::AttributeValue::String(IN_GAME)}};
    const std::string table = NuvBackend::QuestionTableName(kindName);
    // Generic, so one lambda serves all five row types: it turns each row into a question record
    // and passes an absent result on as an absent list.
    auto deliver = [this, kind, resource](const auto& rows) {
        std::optional<QuestionSequence> list;
        if (rows) {
            list.emplace();
            list->reserve(rows->size());
            for (const auto& row : *rows) {
                list->push_back(row.ToQuestion());
            }
        }
        ReceiveQuestionList(kind, resource, list);
    };
    switch (resource) {
        case QuestionsResource::ObjectiveQuestion:
            StartRoutine(LoadTable<NuvBackend::ObjectiveQuestionRow>(deliver, table, inGame, wait));
            break;
        case QuestionsResource::BooleanQuestion:
            StartRoutine(LoadTable<NuvBackend::BooleanQuestionRow>(deliver, table, inGame, wait));
            break;
        case QuestionsResource::ConceptQuestion:
            StartRoutine(LoadTable<NuvBackend::ConceptQuestionRow>(deliver, table, inGame, wait));
            break;
        case QuestionsResource::CardsQuestion:
            StartRoutine(LoadTable<NuvBackend::CardsQuestionRow>(deliver, table, inGame, wait));
            break;
        case QuestionsResource::ImageQuestion:
            StartRoutine(LoadTable<NuvBackend::ImageQuestionRow>(deliver, table, inGame, wait));
            break;
        default:
            break;
    }
}

// Starts all seven loads. A further shell starts them again, but a kind already received is no
// longer in the map, so its second list is ignored.
void QuestionsRepository::OnSetAWSShell(const std::shared_ptr<AWSShell>& shell) {
    if (!shell) {
        return;
    }
    // Held weakly, so the repository does not keep the shell alive; Service locks it for each use.
    shell_ = shell;
    StartRoutine(LoadTable<QuestionTheme>(
        [this](const std::optional<std::vector<QuestionTheme>>& list) { ReceiveThemes(list); }, "",
        std::nullopt, 0));
    StartRoutine(LoadTable<QuestionArea>(
        [this](const std::optional<std::vector<QuestionArea>>& list) { ReceiveAreas(list); }, "",
        std::nullopt, 0));
    // The waits of 5, 10, 15, 20 and 25 seconds spread the question scans out instead of starting
    // them together with the themes and areas.
    StartQuestionTable(QuestionsResource::ObjectiveQuestion, typeid(ObjectiveQuestion),
                       NuvBackend::QuestionType::Objective, 5);
    StartQuestionTable(QuestionsResource::BooleanQuestion, typeid(BooleanQuestion),
                       NuvBackend::QuestionType::Boolean, 10);
    StartQuestionTable(QuestionsResource::ConceptQuestion, typeid(ConceptQuestion),
                       NuvBackend::QuestionType::Concept, 15);
    StartQuestionTable(QuestionsResource::CardsQuestion, typeid(CardsQuestion),
                       NuvBackend::QuestionType::Cards, 20);
    StartQuestionTable(QuestionsResource::ImageQuestion, typeid(ImageQuestion),
                       NuvBackend::QuestionType::Image, 25);
}

// Stores the first list of a kind, leaving out null entries and questions with a play problem: of
// 40 questions with 2 problems, 38 are kept. An absent list is not counted, and its kind stays
// awaited.
void QuestionsRepository::ReceiveQuestionList(std::type_index kind, QuestionsResource resource,
                                              const std::optional<QuestionSequence>& list) {
    if (_instance != this) {
        return;
    }
    if (!list) {
        engine::Log::Error("Question result as null");
        return;
    }
    if (_resourceMap.count(kind) == 0) {
        return;
    }
    auto& kept = questions_[resource];
    kept.clear();
    for (const auto& question : *list) {
        if (!question) {
            continue;
        }
        const std::string problem = NuvBackend::PlayProblem(*question);
        if (!problem.empty()) {
            engine::Log::Warning("Question " + question->IdText() +
                                 " kept out of play: " + problem);
            continue;
        }
        kept.push_back(question);
    }
    // Counted even when no question was kept, since the loaded event needs every resource.
    HandleCached(resource);
    _resourceMap.erase(kind);
}

// Themes sharing an id all stay in the list, but the dictionary keeps the last name. A theme
// without an id is filed under the empty text.
void QuestionsRepository::ReceiveThemes(const std::optional<std::vector<QuestionTheme>>& list) {
    if (_instance != this) {
        return;
    }
    if (!list) {
        engine::Log::Error("Theme result as null");
        return;
    }
    const std::type_index kind = typeid(QuestionTheme);
    if (_resourceMap.count(kind) == 0) {
        return;
    }
    for (const auto& theme : *list) {
        _themesDictionary.insert_or_assign(theme.Id.value_or(std::string()),
                                           theme.Name.value_or(std::string()));
        themes_.push_back(theme);
    }
    HandleCached(QuestionsResource::Themes);
    _resourceMap.erase(kind);
    // Zero means no statistics object has been published yet. This runs after the count, so if the
    // themes arrive last, the loaded event fires before the statistics receive them.
    if (questionThemesVar && questionThemesVar->Value() != 0) {
        try {
            if (auto statistics = questionThemesVar->Get<::QuestionThemes>()) {
                statistics->LoadFromRepository(themes_);
            }
        } catch (const std::exception& e) {
            // An exception from the statistics ends here; the themes are already stored and
            // counted.
            engine::Log::Error(std::string("[Load Table NuvBackend.QuestionTheme] ") + e.what());
        }
    }
}

// Works like ReceiveThemes, then also renames the areas of the configured levels.
void QuestionsRepository::ReceiveAreas(const std::optional<std::vector<QuestionArea>>& list) {
    if (_instance != this) {
        return;
    }
    if (!list) {
        engine::Log::Error("Areas result as null");
        return;
    }
    const std::type_index kind = typeid(QuestionArea);
    if (_resourceMap.count(kind) == 0) {
        return;
    }
    for (const auto& area : *list) {
        _areasDictionary.insert_or_assign(area.Id.value_or(std::string()),
                                          area.Name.value_or(std::string()));
        areas_.push_back(area);
    }
    HandleCached(QuestionsResource::Areas);
    _resourceMap.erase(kind);
    // Matches level areas to received ones by database id; the first match wins. Without a match
    // the area keeps its present name, while a match without a name empties it.
    for (const auto& level : levels) {
        if (!level) {
            continue;
        }
        for (const auto& area : level->areas) {
            if (!area || area->databaseId.empty()) {
                continue;
            }
            for (const auto& received : areas_) {
                if (received.Id && *received.Id == area->databaseId) {
                    area->name = received.Name.value_or(std::string());
                    break;
                }
            }
        }
    }
}

// Called once per accepted kind, so the equality below holds a single time and the event fires
// once.
void QuestionsRepository::HandleCached(QuestionsResource) {
    if (_instance != this) {
        return;
    }
    cachedCount += 1;
    if (cachedCount == RESOURCE_COUNT) {
        engine::Log::Info("All Resources cached");
        // Names wait until now because questions can arrive before the areas or themes they refer
        // to. They must be in place before the listeners run.
        ApplyAreaNames();
        ApplyThemeNames();
        OnAllQuestionsResourcesLoaded.Invoke();
    }
}

// A question without an area, or with an id not in the dictionary, keeps the name it had. The
// pointers need no check, as null entries were left out on receipt.
void QuestionsRepository::ApplyAreaNames() {
    for (auto& [resource, list] : questions_) {
        for (auto& q : list) {
            if (q->Area) {
                if (auto it = _areasDictionary.find(*q->Area); it != _areasDictionary.end()) {
                    q->AreaName = it->second;
                }
            }
        }
    }
}

// Follows the same rule for themes: an unknown id leaves ThemeName unchanged.
void QuestionsRepository::ApplyThemeNames() {
    for (auto& [resource, list] : questions_) {
        for (auto& q : list) {
            if (q->Theme) {
                if (auto it = _themesDictionary.find(*q->Theme); it != _themesDictionary.end()) {
                    q->ThemeName = it->second;
                }
            }
        }
    }
}

}  // namespace AwsApi::Questions
