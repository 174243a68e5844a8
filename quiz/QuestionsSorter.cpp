#include "quiz/QuestionsSorter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <typeinfo>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "framework/ListSupport.h"
#include "quiz/PictureRegistry.h"
#include "quiz/QuestionCacheFile.h"

namespace Quiz {

using AwsApi::Questions::BasicQuestion;
using AwsApi::Questions::BooleanQuestion;
using AwsApi::Questions::CardsQuestion;
using AwsApi::Questions::ImageQuestion;
using QuestionPtr = QuestionsSorter::QuestionPtr;
using QuestionSequence = QuestionsSorter::QuestionSequence;

namespace {

bool NeedsPictures(const BasicQuestion& q) {
    return typeid(q) == typeid(ImageQuestion) || typeid(q) == typeid(CardsQuestion);
}

// Sorts by a key computed once per element. Stable, so an earlier order (a shuffle,
// a sort by usage) survives among equal keys: one of the orders an unstable sort
// may give, and the one that keeps the least-asked questions first.
template <class Key>
void SortByKey(QuestionSequence& list, Key key) {
    using K = decltype(key(list.front()));
    if (list.size() < 2) {
        return;
    }
    std::vector<std::pair<K, QuestionPtr>> keyed;
    keyed.reserve(list.size());
    for (auto& q : list) {
        keyed.emplace_back(key(q), std::move(q));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = std::move(keyed[i].second);
    }
}

bool Given(const std::optional<std::string>& text) {
    return text && !text->empty();
}

struct Counter {
    QuestionPtr keep;  // holds the record so its address is never reused while counted
    QuestionsSorter::QuestionBaseCount counter;
};

std::unordered_map<const BasicQuestion*, Counter>& Counters() {
    static std::unordered_map<const BasicQuestion*, Counter> counters;
    return counters;
}

QuestionsSorter::QuestionBaseCount& CounterOf(const QuestionPtr& question) {
    auto& counters = Counters();
    auto it = counters.find(question.get());
    if (it == counters.end()) {
        Counter entry;
        entry.keep = question;
        entry.counter.id = "C" + question->IdText();
        entry.counter.count = engine::Preferences::Shared().GetInt(entry.counter.id, 0);
        it = counters.emplace(question.get(), std::move(entry)).first;
    }
    return it->second.counter;
}

}  // namespace

BasicQuestionExtraData::BasicQuestionExtraData(const BasicQuestion& question)
    : ID("E" + question.IdText()), times(engine::Preferences::Shared().GetInt(ID + "T", 0)) {}

void BasicQuestionExtraData::Save() const {
    engine::Preferences::Shared().SetInt(ID + "T", times);
}

std::int32_t QuestionsSorter::QuestionBaseCount::GetCount(const QuestionPtr& question) {
    return question ? CounterOf(question).count : 0;
}

void QuestionsSorter::QuestionBaseCount::AddCount(const QuestionPtr& question) {
    if (!question) {
        return;
    }
    auto& counter = CounterOf(question);
    counter.count += 1;
    engine::Preferences::Shared().SetInt(counter.id, counter.count);
}

void QuestionsSorter::QuestionBaseCount::Clear() {
    Counters().clear();
}

int QuestionsSorter::GetIntFromDifficulty(const std::optional<std::string>& difficulty) {
    return AwsApi::Questions::DifficultyRank(difficulty);
}

void QuestionsSorter::OnEnable() {
    if (questionResult) {
        questionResult->ValueSet.Subscribe(
            Delegate<QuestionResultPtr>::Bind<&QuestionsSorter::OnQuestionResult>(this));
    }
    if (auto loaded = LoadQuestionsFromFile()) {
        allQuestions = std::move(*loaded);
        SortLoadedQuestions();
    }
}

void QuestionsSorter::OnDisable() {
    if (questionResult) {
        questionResult->ValueSet.Unsubscribe(
            Delegate<QuestionResultPtr>::Bind<&QuestionsSorter::OnQuestionResult>(this));
    }
}

void QuestionsSorter::OnQuestionsLoaded() {
    allQuestions.clear();
    if (questionsRepository) {
        allQuestions = questionsRepository->AllQuestions();
    }
    SaveQuestionsToFile();
    SortLoadedQuestions();
}

void QuestionsSorter::SortLoadedQuestions() {
    for (const auto& question : allQuestions) {
        if (!question) {
            continue;
        }
        questionsExtras.insert_or_assign(question.get(), BasicQuestionExtraData(*question));
        if (auto* image = dynamic_cast<ImageQuestion*>(question.get());
            image && typeid(*question) == typeid(ImageQuestion)) {
            image->ImageUri = LINK + image->ImageUri.value_or(std::string());
        } else if (auto* cards = dynamic_cast<CardsQuestion*>(question.get()); cards) {
            if (cards->Cards) {
                for (auto& card : *cards->Cards) {
                    card.ImageUri = LINK + card.ImageUri.value_or(std::string());
                }
            }
        } else if (auto* boolean = dynamic_cast<BooleanQuestion*>(question.get()); boolean) {
            // A one-word explanation is a placeholder, not worth showing.
            if (boolean->Explanation && boolean->Explanation->find(' ') == std::string::npos) {
                boolean->Explanation = std::string();
            }
        }
    }
    if (auto* registry = PictureRegistry::Current()) {
        registry->CreateList(allQuestions);
    }
}

void QuestionsSorter::OnQuestionResult(const QuestionResultPtr& result) {
    if (!result || !result->Question) {
        return;
    }
    auto it = questionsExtras.find(result->Question.get());
    if (it != questionsExtras.end()) {
        it->second.times += 1;
        it->second.Save();
    }
    QuestionBaseCount::AddCount(result->Question);
}

std::int32_t QuestionsSorter::Times(const QuestionPtr& question) const {
    auto it = questionsExtras.find(question.get());
    return it == questionsExtras.end() ? 0 : it->second.times;
}

QuestionSequence QuestionsSorter::GetQuestionSequenceNew(
    std::int32_t easy, std::int32_t medium, std::int32_t hard, std::int32_t level,
    QuestionSequence& extras, const std::optional<std::string>& area,
    const std::optional<std::string>& campaign) {
    extras = QuestionSequence();
    easy = std::max(easy, 0);
    medium = std::max(medium, 0);
    hard = std::max(hard, 0);
    const std::size_t total = static_cast<std::size_t>(easy) + medium + hard;

    QuestionSequence candidates;
    candidates.reserve(allQuestions.size());
    for (const auto& q : allQuestions) {
        if (q && q->Level >= 1 && q->Level <= 4) {
            candidates.push_back(q);
        }
    }
    ListSupport::Shuffle(candidates);
    if (candidates.size() < total) {
        return candidates;
    }

    const std::int64_t target = static_cast<std::int64_t>(level) + 1;
    SortByKey(candidates, [target](const QuestionPtr& q) { return std::llabs(q->Level - target); });
    QuestionSequence pool;
    for (const auto& q : candidates) {
        if (pool.size() >= total && q->Level != target) {
            break;
        }
        pool.push_back(q);
    }

    QuestionSequence hardList = QuestionDifficultyList(pool, hard, 2, area, campaign);
    QuestionSequence mediumList = QuestionDifficultyList(pool, medium, 1, area, campaign);
    QuestionSequence easyList = QuestionDifficultyList(pool, easy, 0, area, campaign);

    QuestionSequence result;
    result.reserve(total);
    auto take = [&](QuestionSequence& list, std::int32_t quota) {
        const std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(quota));
        result.insert(result.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t i = n; i < list.size(); ++i) {
            if (!NeedsPictures(*list[i])) {
                extras.push_back(list[i]);
            }
        }
    };
    take(hardList, hard);
    take(mediumList, medium);
    take(easyList, easy);

    ListSupport::Shuffle(extras);
    SortByKey(extras, [](const QuestionPtr& q) { return QuestionBaseCount::GetCount(q); });
    return result;
}

QuestionSequence QuestionsSorter::QuestionDifficultyList(
    QuestionSequence& pool, std::int32_t minimum, int rank, const std::optional<std::string>& area,
    const std::optional<std::string>& campaign) const {
    SortByKey(pool, [rank](const QuestionPtr& q) {
        return std::abs(GetIntFromDifficulty(q->Difficulty) - rank);
    });
    QuestionSequence list;
    std::size_t taken = 0;
    for (; taken < pool.size(); ++taken) {
        const auto& q = pool[taken];
        if (list.size() >= static_cast<std::size_t>(minimum) &&
            GetIntFromDifficulty(q->Difficulty) != rank) {
            break;
        }
        list.push_back(q);
    }
    pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(taken));

    SortByKey(list, [](const QuestionPtr& q) { return QuestionBaseCount::GetCount(q); });
    if (Given(area)) {
        SortByKey(list, [&area](const QuestionPtr& q) { return q->Area == area ? 0 : 1; });
    }
    if (Given(campaign)) {
        SortByKey(list,
                  [&campaign](const QuestionPtr& q) { return q->Campaign == campaign ? 0 : 1; });
    }
    return list;
}

std::optional<QuestionSequence> QuestionsSorter::GetQuestionSequence(
    std::int32_t easy, std::int32_t medium, std::int32_t hard, std::int32_t level,
    std::optional<QuestionSequence>& extras, const std::optional<std::string>& area) {
    easy = std::max(easy, 0);
    medium = std::max(medium, 0);
    hard = std::max(hard, 0);
    const std::size_t total = static_cast<std::size_t>(easy) + medium + hard;
    extras.reset();
    if (total == 0) {
        return std::nullopt;
    }
    if (total >= allQuestions.size()) {
        engine::Log::Warning("Not enogh questions! Required " + std::to_string(total) +
                             " but database have only " + std::to_string(allQuestions.size()) +
                             ".");
        return allQuestions;
    }
    QuestionSequence levelList;
    for (const auto& q : allQuestions) {
        if (q && q->Level == level) {
            levelList.push_back(q);
        }
    }
    if (total >= levelList.size()) {
        engine::Log::Warning("Not enogh questions in this level (" + std::to_string(level) +
                             ")! Required " + std::to_string(total) + " but level have only " +
                             std::to_string(levelList.size()) +
                             ". Filling with questions from closest levels.");
        SortByKey(allQuestions, [level](const QuestionPtr& q) {
            const std::int64_t lv = q ? q->Level : 0;
            return std::make_pair(std::llabs(lv - level), lv);
        });
        for (const auto& q : allQuestions) {
            if (levelList.size() >= total) {
                break;
            }
            if (q && std::find(levelList.begin(), levelList.end(), q) == levelList.end()) {
                levelList.push_back(q);
            }
        }
    }
    ListSupport::Shuffle(levelList);

    QuestionSequence areaList;
    if (!Given(area)) {
        areaList = levelList;
    } else {
        for (const auto& q : levelList) {
            if (q->Area == area) {
                areaList.push_back(q);
            }
        }
        if (areaList.size() < total) {
            engine::Log::Warning("Not enogh questions in this area (" + *area + ")! Required " +
                                 std::to_string(total) + " but area have only " +
                                 std::to_string(areaList.size()) +
                                 ". Filling with questions from another areas.");
            for (const auto& q : levelList) {
                if (q->Area != area) {
                    areaList.push_back(q);
                }
            }
        }
    }
    ListSupport::Shuffle(areaList);
    QuestionSequence easyList, mediumList, hardList;
    for (const auto& q : areaList) {
        const std::string d = q->Difficulty.value_or(std::string());
        (d == MEDIUM ? mediumList : d == HARD ? hardList : easyList).push_back(q);
    }
    auto byTimes = [this](const QuestionPtr& q) { return Times(q); };
    SortByKey(easyList, byTimes);
    SortByKey(mediumList, byTimes);
    SortByKey(hardList, byTimes);

    QuestionSequence result;
    auto take = [&result](const QuestionSequence& list, std::int32_t quota) {
        const std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(quota));
        result.insert(result.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    };
    take(easyList, easy);
    take(mediumList, medium);
    take(hardList, hard);

    QuestionSequence unused;
    for (const auto& q : areaList) {
        if (std::find(result.begin(), result.end(), q) == result.end()) {
            unused.push_back(q);
        }
    }
    SortByKey(unused, [](const QuestionPtr& q) { return GetIntFromDifficulty(q->Difficulty); });
    std::size_t front = 0;
    if (result.size() < total) {
        engine::Log::Warning(
            "Not enogh questions by difficulty! Required Easy: " + std::to_string(easy) +
            ", Medium:" + std::to_string(medium) + ", Hard: " + std::to_string(hard) +
            " but have only Easy: " + std::to_string(easyList.size()) + ", Medium: " +
            std::to_string(mediumList.size()) + ", Hard: " + std::to_string(hardList.size()) +
            ". Filling with unused questions fom Easy, then Medium then Hard.");
        for (int moved = 0; result.size() < total && front < unused.size() && moved < 100;
             ++moved) {
            result.push_back(unused[front++]);
        }
    }
    unused.erase(unused.begin(), unused.begin() + static_cast<std::ptrdiff_t>(front));

    ListSupport::Shuffle(result);
    const PictureRegistry* registry = PictureRegistry::Current();
    auto ready = [registry](const QuestionPtr& q) {
        return !registry || registry->QuestionAssetsReady(*q);
    };
    SortByKey(result, [&ready](const QuestionPtr& q) { return ready(q) ? 0 : 1; });
    const auto notReady = static_cast<std::size_t>(std::count_if(
        result.begin(), result.end(), [&ready](const QuestionPtr& q) { return !ready(q); }));
    if (notReady > 0) {
        QuestionSequence spare;
        for (std::size_t i = 0; i < notReady && i < unused.size(); ++i) {
            if (!NeedsPictures(*unused[i])) {
                spare.push_back(unused[i]);
            }
        }
        ListSupport::Shuffle(spare);
        extras = std::move(spare);
    }
    return result;
}

std::filesystem::path QuestionsSorter::CacheFilePath() {
    return std::filesystem::path(engine::DataFolder::Path().string() + FILE_NAME);
}

void QuestionsSorter::SaveQuestionsToFile() {
    const std::string bytes = ExtensionMethods::EncodeQuestionCache(allQuestions);
    engine::DataFolder::Ensure();
    const std::string failure = engine::WriteFileAtomically(CacheFilePath(), bytes);
    if (!failure.empty()) {
        // The pool does not depend on the file; the next download writes it again.
        engine::Log::Warning("Could not write the question cache file: " + failure);
    }
}

std::optional<QuestionSequence> QuestionsSorter::LoadQuestionsFromFile() {
    const auto file = CacheFilePath();
    std::vector<std::uint8_t> bytes;
    std::string source;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            engine::Log::Warning("Could not read the question cache file " + file.string());
            return std::nullopt;
        }
        source = "the question cache file";
    } else if (auto resource = engine::Resources::Load(RESOURCE_NAME)) {
        bytes = std::move(*resource);
        source = "the built-in question set";
    } else {
        engine::Log::Warning("No question cache file and no built-in question set");
        return std::nullopt;
    }
    std::string error;
    auto questions = ExtensionMethods::DecodeQuestionCache(bytes, error);
    if (!questions) {
        engine::Log::Warning("Ignoring " + source + ": " + error);
    }
    return questions;
}

}  // namespace Quiz
