#pragma once
// The cloud records: one plain record type per table, each field stored under
// its own name (with the few renames the tables use). Each record declares its
// attributes once in its Schema(); one codec converts every record both ways.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dynamo/RecordSchema.h"
#include "quiz/QuestionType.h"

namespace NuvBackend {

using Text = std::optional<std::string>;

class NuvPlayer {
public:
    Text Id;
    Text Cpf;
    Text State;
    Text City;
    Text Name;
    Text CompanyNumber;
    Text Position;
    Text Branch;
    Text Admission;
    Text Registration;
    Text Preferences;
    std::int32_t Level = 0;
    std::int32_t Score = 0;
    std::int32_t ScoreNormalized = 0;
    Text OS;
    Text AppVersion;
    std::map<std::string, std::int32_t> ScoreByTheme;
    std::map<std::string, std::int32_t> ScoreByLevel;
    std::int32_t Rank = -1;
    std::int64_t LastSeen = 0;
    std::optional<std::vector<std::string>> AreasUnlocked;
    bool Active = false;
    Text Gender;
    Text Birth;
    // Grows with every save of the whole record; the store keeps an older one from
    // overwriting a newer one.
    std::int64_t SaveVersion = 0;

    static const dynamo::RecordSchema<NuvPlayer>& Schema();
};

// The ranking's projection of the player items.
class NuvPlayerRank {
public:
    Text Id;
    Text Name;
    Text CompanyNumber;
    Text Position;
    std::int32_t Score = 0;
    std::int32_t ScoreNormalized = 0;
    std::map<std::string, std::int32_t> ScoreByTheme;
    std::map<std::string, std::int32_t> ScoreByLevel;

    // A wrong-shaped score read as 0 would still place the record: a scan leaves
    // such a record out, with one line naming it.
    static constexpr bool SKIP_RECORD_WITH_PROBLEMS = true;

    static const dynamo::RecordSchema<NuvPlayerRank>& Schema();
};

// `values` is added and averaged by position, so it is stored as a list of
// numbers (a number set keeps neither order nor repeats).
class NuvStats {
public:
    Text id;
    std::vector<float> values;
    std::int32_t count = 0;
    // Grows with every save: a save goes through only over the entry it read, so
    // two devices adding at once never lose one's contribution.
    std::int64_t SaveVersion = 0;
    // The ids of the last contributions added, so one sent twice counts once.
    std::optional<std::vector<std::string>> Applied;

    static const dynamo::RecordSchema<NuvStats>& Schema();
};

class NuvAnswer {
public:
    Text Id;
    Text PlayerId;
    std::int64_t Timestamp = 0;
    Text QuestionType;
    Text QuestionId;
    Text State;
    Text City;
    Text Branch;
    std::int32_t QuestionLevel = 0;
    Text QuestionDifficulty;
    bool IsCorrect = false;
    std::int32_t Score = 0;
    // Seconds the player took (the whole time on a time-out); absent on records of
    // game versions that did not send it.
    std::optional<double> TimeUsed;
    // What the player chose (Quiz::QuestionResult::ChosenAnswer's form); absent on a
    // time-out and for concept questions.
    Text ChosenAnswer;

    static const dynamo::RecordSchema<NuvAnswer>& Schema();
};

class NuvCampaigns {
public:
    Text Id;
    std::int64_t Begin = 0;
    std::int64_t End = 0;
    Text Name;
    Text Image;

    static const dynamo::RecordSchema<NuvCampaigns>& Schema();
};

// Stored under the attribute name "id".
class NuvRank {
public:
    Text Id;
    std::map<std::string, std::int32_t> Players;

    static const dynamo::RecordSchema<NuvRank>& Schema();
};

class NuvActivity {
public:
    Text Id;
    Text PlayerId;
    Text Branch;
    std::int64_t Timestamp = 0;
    Text Action;
    Text Details;

    static const dynamo::RecordSchema<NuvActivity>& Schema();
};

class NuvTime {
public:
    Text Id;
    Text Branch;
    Text State;
    Text City;
    std::int64_t Timespan = 0;
    std::int64_t Timestamp = 0;
    Text PlayerId;
    bool IsActive = false;

    static const dynamo::RecordSchema<NuvTime>& Schema();
};

class QuestionTheme {
public:
    Text Id;
    Text Name;

    static const dynamo::RecordSchema<QuestionTheme>& Schema();
};

class QuestionArea {
public:
    Text Id;
    Text Name;
    std::int32_t Begin = 0;
    std::int32_t End = 0;

    static const dynamo::RecordSchema<QuestionArea>& Schema();
};

// The same items as QuestionArea with 64-bit times; no table of its own.
class NuvArea {
public:
    Text Id;
    std::int64_t Begin = 0;
    std::int64_t End = 0;
    Text Name;

    static const dynamo::RecordSchema<NuvArea>& Schema();
};

}  // namespace NuvBackend
