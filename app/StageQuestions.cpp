/*
 * Reads true/false statements from the Boolean question table and picks a stage's quiz from them.
 * Each scanned item is turned into a question or dropped as incomplete, then filtered by level and
 * area; what remains is sorted and cut to the requested count. All of this happens in the scan's
 * callback, which hands over its list once, on failure as well as on success.
 */
#include "app/StageQuestions.h"

#include <algorithm>

#include "backend/Tables.h"
#include "engine/platform/Log.h"

namespace app {

using AwsApi::Questions::BooleanQuestion;
using AwsApi::Questions::QuestionSequence;
using AwsApi::Questions::QuestionSequencePtr;

namespace {

// A missing attribute and one of another type both give nothing, while a stored empty string comes
// back as a value.
std::optional<std::string> Text(const dynamo::Item& item, const char* name) {
    auto it = item.find(name);
    if (it == item.end() || !it->second.Is(dynamo::AttributeType::S)) {
        return std::nullopt;
    }
    return it->second.Scalar();
}

std::optional<long long> Whole(const dynamo::Item& item, const char* name) {
    auto it = item.find(name);
    if (it == item.end() || !it->second.Is(dynamo::AttributeType::N)) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const long long v = std::stoll(it->second.Scalar(), &used);
        // std::stoll stops at the first character it cannot use: "1.5" yields 1 with one of three
        // characters read, so it is refused here and not cut to 1.
        if (used != it->second.Scalar().size()) {
            return std::nullopt;
        }
        return v;
    } catch (const std::exception&) {
        // Reached for text that is no number and for one too large for long long.
        return std::nullopt;
    }
}

}  // namespace

// The id is required as well, since the selection is sorted by it. The remaining texts are
// optional and stay unset when absent.
std::shared_ptr<BooleanQuestion> BooleanQuestionFromItem(const dynamo::Item& item) {
    auto q = std::make_shared<BooleanQuestion>();
    q->Id = Text(item, "Id");
    q->Question = Text(item, "Question");
    std::optional<bool> answer;
    // The answer may be stored as a boolean or as the number 0 or 1. A 2 leaves it unset, and the
    // item is dropped below.
    if (auto it = item.find("Answer"); it != item.end()) {
        if (it->second.Is(dynamo::AttributeType::BOOL)) {
            answer = it->second.AsBool();
        } else if (auto n = Whole(item, "Answer"); n && (*n == 0 || *n == 1)) {
            answer = *n == 1;
        }
    }
    if (!q->Id || !q->Question || q->Question->empty() || !answer) {
        return nullptr;
    }
    q->Answer = *answer;
    q->Explanation = Text(item, "Explanation");
    q->Difficulty = Text(item, "Difficulty");
    q->Category = Text(item, "Category");
    q->Theme = Text(item, "Theme");
    q->Area = Text(item, "Area");
    q->AreaName = Text(item, "AreaName");
    // A level outside 0 to 100 does not reject the item; the question keeps its initial level. The
    // range also keeps the cast from overflowing.
    if (auto level = Whole(item, "Level"); level && *level >= 0 && *level <= 100) {
        q->Level = static_cast<std::int32_t>(*level);
    }
    return q;
}

void LoadStageQuestions(NuvBackend::Aws& aws, const StageQuestionRequest& request,
                        std::function<void(QuestionSequencePtr)> done) {
    dynamo::ScanRequest scan;
    scan.table = NuvBackend::QuestionTableName("Boolean");
    scan.consistentRead = true;
    aws.DynamoContext().ScanItems(
        std::move(scan), [request, done = std::move(done)](dynamo::ScanResult<dynamo::Item> r) {
            auto list = std::make_shared<QuestionSequence>();
            if (!r.ok()) {
                engine::Log::Error(std::string("LoadStageQuestions(): ") + r.error->what());
                done(list);
                return;
            }
            std::vector<std::shared_ptr<BooleanQuestion>> fitting, ofLevel;
            for (const auto& item : r.items) {
                auto q = BooleanQuestionFromItem(item);
                if (!q || q->Level != request.level) {
                    continue;
                }
                ofLevel.push_back(q);
                if (request.areaId.empty() || q->Area.value_or("") == request.areaId) {
                    fitting.push_back(q);
                }
            }
            // An area without statements of its own still gets a quiz of its level.
            auto& chosen = fitting.empty() ? ofLevel : fitting;
            // A scan promises no useful order, so sorting before the cut makes the same table give
            // the same quiz each time.
            std::sort(chosen.begin(), chosen.end(),
                      [](const auto& a, const auto& b) { return a->IdText() < b->IdText(); });
            // The list may be shorter than asked: one statement of the area with a count of 3
            // gives a quiz of one, because the level's others step in only when the area has none.
            for (std::size_t i = 0; i < chosen.size() && i < request.count; ++i) {
                list->push_back(chosen[i]);
            }
            if (list->empty()) {
                engine::Log::Warning("LoadStageQuestions(): no statements for level " +
                                     std::to_string(request.level));
            }
            done(list);
        });
}

}  // namespace app
