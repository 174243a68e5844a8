/*
 * Keeps the pool of quiz questions and picks the ones a quiz asks. The pool comes from the cache
 * file or the built-in set when the component is enabled, and from the repository after a
 * download; both paths end in SortLoadedQuestions, which orders it and prepares the records. Two
 * selection methods then draw on it by level, difficulty, area and past use. Results come back
 * through OnQuestionResult, which raises two separate usage counts per question, both kept in the
 * preferences: GetQuestionSequenceNew ranks by one and GetQuestionSequence by the other.
 */
#include "quiz/QuestionsSorter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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

// Compares exact types, so a class derived from one of these two would not count as needing
// pictures.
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
        // The key is worked out before the handle is moved: std::move is only a cast, and the move
        // itself happens inside emplace_back, after both arguments are evaluated.
        keyed.emplace_back(key(q), std::move(q));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = std::move(keyed[i].second);
    }
}

// Absent and empty texts both mean that no filter was asked for.
bool Given(const std::optional<std::string>& text) {
    return text && !text->empty();
}

struct Counter {
    QuestionPtr keep;  // holds the record so its address is never reused while counted
    QuestionsSorter::QuestionBaseCount counter;
};

// One table for the whole program, keyed by the record's address and not by its identifier. It
// also keeps every counted record alive until Clear.
std::unordered_map<const BasicQuestion*, Counter>& Counters() {
    static std::unordered_map<const BasicQuestion*, Counter> counters;
    return counters;
}

// The first request for a record reads its stored count from the preferences; later ones use the
// copy in memory. The reference stays valid while other records are added, because the map does
// not move its elements, but not after Clear.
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

// A question with Id "q7" is stored under "Eq7T", apart from the "Cq7" that QuestionBaseCount
// uses. `times` reads ID, so ID has to be declared before it in the class.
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
    // Each new count goes to the preferences at once, so Clear can drop the table without losing
    // any.
    engine::Preferences::Shared().SetInt(counter.id, counter.count);
}

// Also lets go of the records held by the table. The next request for a question reads its count
// from the preferences again.
void QuestionsSorter::QuestionBaseCount::Clear() {
    Counters().clear();
}

int QuestionsSorter::GetIntFromDifficulty(const std::optional<std::string>& difficulty) {
    return AwsApi::Questions::DifficultyRank(difficulty);
}

void QuestionsSorter::OnEnable() {
    if (questionResult) {
        subscriptions_.Add(
            questionResult->ValueSet,
            Delegate<QuestionResultPtr>::Bind<&QuestionsSorter::OnQuestionResult>(this));
    }
    // When neither the cache file nor the built-in set can be decoded, the pool is left as it was.
    if (auto loaded = LoadQuestionsFromFile()) {
        allQuestions = std::move(*loaded);
        SortLoadedQuestions();
    }
}

void QuestionsSorter::OnDisable() {
    subscriptions_.Clear();
}

// Replaces the whole pool; without a repository it ends up empty, and that empty pool is saved
// too.
void QuestionsSorter::OnQuestionsLoaded() {
    allQuestions.clear();
    if (questionsRepository) {
        allQuestions = questionsRepository->AllQuestions();
    }
    // Must come before SortLoadedQuestions, which puts LINK in front of the picture URIs. Saved
    // after it, the file would hold prefixed URIs, and the next load would prefix them a second
    // time.
    SaveQuestionsToFile();
    SortLoadedQuestions();
}

// Run it once per loaded record: it changes the records themselves, and a second pass would put
// LINK in front of the URIs again.
void QuestionsSorter::SortLoadedQuestions() {
    // One order whatever store or file delivered the pool, so a seeded run picks the
    // same questions from every back end.
    std::stable_sort(allQuestions.begin(), allQuestions.end(),
                     [](const QuestionPtr& a, const QuestionPtr& b) {
                         // Null entries sort behind all real ones.
                         if (!a || !b) {
                             return static_cast<bool>(a) && !b;
                         }
                         return a->IdText() < b->IdText();
                     });
    for (const auto& question : allQuestions) {
        if (!question) {
            continue;
        }
        // Replaces an entry left under the same address by an earlier record, so its count cannot
        // pass to this one.
        questionsExtras.insert_or_assign(question.get(), BasicQuestionExtraData(*question));
        const BasicQuestion& asked = *question;  // typeid of a plain reference: no side effects
        if (auto* image = dynamic_cast<ImageQuestion*>(question.get());
            image && typeid(asked) == typeid(ImageQuestion)) {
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
    // Comes after the loop so that the registry is handed records whose URIs already carry the
    // prefix.
    if (auto* registry = PictureRegistry::Current()) {
        registry->CreateList(allQuestions);
    }
}

// Raises both usage counts whatever the outcome was, so a time-out counts as a use too. A record
// missing from questionsExtras, for example one that never went through SortLoadedQuestions, still
// gets the QuestionBaseCount one.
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

// A question without an entry counts as never asked.
std::int32_t QuestionsSorter::Times(const QuestionPtr& question) const {
    auto it = questionsExtras.find(question.get());
    return it == questionsExtras.end() ? 0 : it->second.times;
}

namespace {

// The selection works on pointers into the pool, so shuffles and sorts move plain
// pointers instead of reference-counted handles.
using Ref = const QuestionPtr*;

// Stable counting sort by a small key (0 to buckets - 1).
template <class Key>
void BucketSort(std::vector<Ref>& list, int buckets, Key key) {
    std::vector<std::vector<Ref>> bins(static_cast<std::size_t>(buckets));
    for (Ref r : list) {
        // The key is used as an index without a check, so it must lie from 0 to buckets - 1.
        bins[static_cast<std::size_t>(key(**r))].push_back(r);
    }
    list.clear();
    for (auto& bin : bins) {
        list.insert(list.end(), bin.begin(), bin.end());
    }
}

// Looks each count up once, before sorting, instead of twice in every comparison. Questions with
// equal counts keep their order, which is the random one from the shuffle.
void SortByUsage(std::vector<Ref>& list) {
    std::vector<std::pair<std::int32_t, Ref>> keyed;
    keyed.reserve(list.size());
    for (Ref r : list) {
        keyed.emplace_back(QuestionsSorter::QuestionBaseCount::GetCount(*r), r);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = keyed[i].second;
    }
}

int RankDistance(const BasicQuestion& q, int rank) {
    return std::abs(QuestionsSorter::GetIntFromDifficulty(q.Difficulty) - rank);
}

// QuestionDifficultyList on pointers: every question of the wanted rank left in
// `pool`, filled up with the nearest ranks to `minimum`; least used first, then
// the area's and the campaign's questions moved to the front.
std::vector<Ref> DifficultyList(std::vector<Ref>& pool, std::int32_t minimum, int rank,
                                const std::optional<std::string>& area,
                                const std::optional<std::string>& campaign) {
    // Ranks run from 0 to 2, so the distance is 0, 1 or 2 and three buckets are enough.
    BucketSort(pool, 3, [rank](const BasicQuestion& q) { return RankDistance(q, rank); });
    std::vector<Ref> list;
    std::size_t taken = 0;
    for (; taken < pool.size(); ++taken) {
        // Questions of the wanted rank are all taken, even past `minimum`; other ranks only until
        // it is reached. With a minimum of 3, rank 2 and a pool of 1 hard, 4 medium and 2 easy,
        // the hard one and 2 medium ones are taken, and 2 medium and 2 easy stay for the next
        // call. With 5 hard ones all 5 are taken.
        if (list.size() >= static_cast<std::size_t>(std::max(minimum, 0)) &&
            RankDistance(**pool[taken], rank) != 0) {
            break;
        }
        list.push_back(pool[taken]);
    }
    // What was taken leaves the pool, so the lists built one after another cannot share a
    // question.
    pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(taken));
    SortByUsage(list);
    if (Given(area)) {
        std::stable_partition(list.begin(), list.end(),
                              [&area](Ref r) { return (*r)->Area == area; });
    }
    // Done after the area so that the campaign weighs more. As both partitions are stable, the
    // order is: campaign and area, campaign only, area only, the rest, each part still least used
    // first.
    if (Given(campaign)) {
        std::stable_partition(list.begin(), list.end(),
                              [&campaign](Ref r) { return (*r)->Campaign == campaign; });
    }
    return list;
}

}  // namespace

// Picks up to easy + medium + hard questions around a level, and returns in `extras` the surplus
// that needs no pictures. The target is level + 1, so level 1 aims at questions of Level 2; the
// sum is made in 64 bits so that a very large level cannot overflow. Negative quotas count as 0.
QuestionSequence QuestionsSorter::GetQuestionSequenceNew(
    std::int32_t easy, std::int32_t medium, std::int32_t hard, std::int32_t level,
    QuestionSequence& extras, const std::optional<std::string>& area,
    const std::optional<std::string>& campaign) {
    extras = QuestionSequence();
    easy = std::max(easy, 0);
    medium = std::max(medium, 0);
    hard = std::max(hard, 0);
    const std::size_t total = static_cast<std::size_t>(easy) + medium + hard;

    // Candidates (levels 1 to 4) by their distance from the target level. Shuffling
    // all of them and then sorting by distance gives each distance group in random
    // order; shuffling each group alone gives the same, and only the groups used
    // need shuffling. Keyed by the exact distance, so the nearest level comes first
    // however far the target is.
    const std::int64_t target = static_cast<std::int64_t>(level) + 1;
    std::map<std::int64_t, std::vector<Ref>> byDistance;
    std::size_t candidates = 0;
    for (const auto& q : allQuestions) {
        if (q && q->Level >= 1 && q->Level <= 4) {
            // Points at the handle inside allQuestions, which must therefore not change before
            // this method returns.
            byDistance[std::llabs(q->Level - target)].push_back(&q);
            ++candidates;
        }
    }
    // Too few candidates to choose from: all of them are returned in random order, quotas, area
    // and campaign are ignored, and `extras` stays empty.
    if (candidates < total) {
        QuestionSequence all;
        all.reserve(candidates);
        for (const auto& [distance, group] : byDistance) {
            for (Ref r : group)
                all.push_back(*r);
        }
        ListSupport::Shuffle(all);
        return all;
    }
    std::vector<Ref> pool;
    for (auto& [distance, group] : byDistance) {
        // The group at the target level is taken whole, however large; the others only fill the
        // pool up to `total`. With a total of 5, 3 questions at the target and 4 one level away,
        // the pool gets the 3 and a random 2 of the 4.
        if (distance > 0 && pool.size() >= total) {
            break;
        }
        ListSupport::Shuffle(group);
        for (Ref r : group) {
            if (pool.size() >= total && (*r)->Level != target) {
                break;
            }
            pool.push_back(r);
        }
    }

    // Each call takes every question of its own rank that is left, so after the third the pool is
    // empty and each of its questions sits in exactly one list. A question borrowed by an earlier
    // list is no longer there for a later one.
    std::vector<Ref> hardList = DifficultyList(pool, hard, 2, area, campaign);
    std::vector<Ref> mediumList = DifficultyList(pool, medium, 1, area, campaign);
    std::vector<Ref> easyList = DifficultyList(pool, easy, 0, area, campaign);

    QuestionSequence result;
    result.reserve(total);
    auto take = [&](const std::vector<Ref>& list, std::int32_t quota) {
        const std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(quota));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i < n) {
                result.push_back(*list[i]);
            } else if (!NeedsPictures(**list[i])) {
                extras.push_back(*list[i]);
            }
        }
    };
    // The result is not shuffled: hard questions come first, then medium, then easy.
    take(hardList, hard);
    take(mediumList, medium);
    take(easyList, easy);

    // Shuffling before the stable sort puts the least used extras first, in random order among
    // equal counts.
    ListSupport::Shuffle(extras);
    SortByKey(extras, [](const QuestionPtr& q) { return QuestionBaseCount::GetCount(q); });
    return result;
}

// Picks questions of exactly `level`, without the + 1 of GetQuestionSequenceNew, and widens the
// choice step by step when there are too few: other levels, then other areas, then other
// difficulties. `extras` is set only when some chosen question is not ready; a request for no
// questions returns nothing.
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
    // The whole pool is handed back in its stored order, with no selection and no extras.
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
        // Nearest level first, and the lower one first at equal distance: for level 2, Level 1 has
        // the key (1, 1) and comes before Level 3 with (1, 3). This reorders allQuestions itself,
        // not a copy.
        SortByKey(allQuestions, [level](const QuestionPtr& q) {
            const std::int64_t lv = q ? q->Level : 0;
            return std::make_pair(std::llabs(lv - level), lv);
        });
        for (const auto& q : allQuestions) {
            if (levelList.size() >= total) {
                break;
            }
            // The questions of the level itself sort first and are in the list already, hence the
            // search. Null entries are kept out, so the steps below can dereference freely.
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
        // An area with enough questions is used alone; otherwise the rest of the level list joins
        // it.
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
        // Any difficulty other than the two named ones, an absent one included, counts as easy.
        const std::string d = q->Difficulty.value_or(std::string());
        (d == MEDIUM ? mediumList : d == HARD ? hardList : easyList).push_back(q);
    }
    // Least asked first by the count in questionsExtras; the shuffle above decides among equal
    // counts.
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
        // Compares handles, so two records with the same identifier are still different questions.
        if (std::find(result.begin(), result.end(), q) == result.end()) {
            unused.push_back(q);
        }
    }
    // Easiest first, which gives the order in which the gaps are filled below.
    SortByKey(unused, [](const QuestionPtr& q) { return GetIntFromDifficulty(q->Difficulty); });
    std::size_t front = 0;
    if (result.size() < total) {
        engine::Log::Warning(
            "Not enogh questions by difficulty! Required Easy: " + std::to_string(easy) +
            ", Medium:" + std::to_string(medium) + ", Hard: " + std::to_string(hard) +
            " but have only Easy: " + std::to_string(easyList.size()) + ", Medium: " +
            std::to_string(mediumList.size()) + ", Hard: " + std::to_string(hardList.size()) +
            ". Filling with unused questions fom Easy, then Medium then Hard.");
        // Fills the gaps whatever the difficulty. For 3 easy, 1 medium and 1 hard out of 1 easy, 5
        // medium and 4 hard, the quotas yield 3 questions, and 2 of the 4 unused medium ones make
        // up the 5. At most 100 are moved.
        for (int moved = 0; result.size() < total && front < unused.size() && moved < 100;
             ++moved) {
            result.push_back(unused[front++]);
        }
    }
    // The ones just moved into the result must go, or they could come back as extras.
    unused.erase(unused.begin(), unused.begin() + static_cast<std::ptrdiff_t>(front));

    ListSupport::Shuffle(result);
    const PictureRegistry* registry = PictureRegistry::Current();
    // Without a registry every question counts as ready, so no extras are offered.
    auto ready = [registry](const QuestionPtr& q) {
        return !registry || registry->QuestionAssetsReady(*q);
    };
    // Ready questions move to the front, which gives the others more time; within both groups the
    // shuffled order stays.
    SortByKey(result, [&ready](const QuestionPtr& q) { return ready(q) ? 0 : 1; });
    const auto notReady = static_cast<std::size_t>(std::count_if(
        result.begin(), result.end(), [&ready](const QuestionPtr& q) { return !ready(q); }));
    if (notReady > 0) {
        QuestionSequence spare;
        // Looks only at the first `notReady` unused questions and skips those with pictures, so
        // there can be fewer spares than questions that are not ready. With 2 not ready and a
        // boolean, a cards and an objective question unused, only the boolean one is offered.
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
    // Joins plain strings and adds no separator, so one has to come from the folder path or from
    // FILE_NAME.
    return std::filesystem::path(engine::DataFolder::Path().string() + FILE_NAME);
}

void QuestionsSorter::SaveQuestionsToFile() {
    const std::string bytes = ExtensionMethods::EncodeQuestionCache(allQuestions);
    engine::DataFolder::Ensure();
    const std::string failure = engine::WriteFileAtomically(CacheFilePath(), bytes);
    // An empty text means that the write succeeded.
    if (!failure.empty()) {
        // The pool does not depend on the file; the next download writes it again.
        engine::Log::Warning("Could not write the question cache file: " + failure);
    }
}

namespace {

// The last resort: when it gives nothing, LoadQuestionsFromFile gives nothing either.
std::optional<QuestionSequence> DecodeBuiltInSet() {
    auto resource = engine::Resources::Load(QuestionsSorter::RESOURCE_NAME);
    if (!resource) {
        engine::Log::Warning("No question cache file and no built-in question set");
        return std::nullopt;
    }
    std::string error;
    auto questions = ExtensionMethods::DecodeQuestionCache(*resource, error);
    if (!questions) {
        engine::Log::Warning("Ignoring the built-in question set: " + error);
    }
    return questions;
}

}  // namespace

std::optional<QuestionSequence> QuestionsSorter::LoadQuestionsFromFile() {
    const auto file = CacheFilePath();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined is treated like a missing
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return DecodeBuiltInSet();
    }
    // A file that cannot be read, is damaged, of another version or holds no
    // question would leave the stages with nothing to play until the download:
    // the built-in set serves instead.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::string problem;
    std::optional<QuestionSequence> questions;
    // A file that fails to open sets failbit, not badbit, so it does not stop here: `bytes` is
    // then empty, and the decoder refuses it because even the version byte is absent.
    if (in.bad()) {
        problem = "it cannot be read";
    } else {
        questions = ExtensionMethods::DecodeQuestionCache(bytes, problem);
        if (questions && questions->empty()) {
            problem = "it holds no question";
            questions.reset();
        }
    }
    if (questions) {
        return questions;
    }
    engine::Log::Warning("Ignoring the question cache file " + file.string() + " (" + problem +
                         "); using the built-in question set");
    return DecodeBuiltInSet();
}

}  // namespace Quiz
