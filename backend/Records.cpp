/*
 * Describes how each record type is laid out in the store. Each Schema() ties attribute names to
 * the members that hold them, and names the record type, its table and its key attribute. The
 * schema is a function-local static: the first call builds it, even if several threads arrive
 * together, and later calls return the same object, so the reference stays good until the program
 * shuts down. The attribute names are the stored format: renaming a member is harmless, but
 * changing a string here cuts the code off from data already saved under the old name.
 */
#include "backend/Records.h"

namespace NuvBackend {

using dynamo::FieldKind;
using dynamo::RecordSchema;

// The full player record. NuvPlayerRank reads the same table through fewer fields, so an attribute
// renamed here must be renamed there too if it has it.
const RecordSchema<NuvPlayer>& NuvPlayer::Schema() {
    static const RecordSchema<NuvPlayer> schema =
        RecordSchema<NuvPlayer>("NuvBackend.NuvPlayer", "NUV_Players", "Id")
            .Field("Id", &NuvPlayer::Id)
            .Field("Cpf", &NuvPlayer::Cpf)
            .Field("State", &NuvPlayer::State)
            .Field("City", &NuvPlayer::City)
            .Field("Name", &NuvPlayer::Name)
            .Field("CompanyNumber", &NuvPlayer::CompanyNumber)
            .Field("Position", &NuvPlayer::Position)
            .Field("Branch", &NuvPlayer::Branch)
            .Field("Admission", &NuvPlayer::Admission)
            .Field("Registration", &NuvPlayer::Registration)
            .Field("Preferences", &NuvPlayer::Preferences)
            .Field("Level", &NuvPlayer::Level)
            .Field("Score", &NuvPlayer::Score)
            .Field("ScoreNormalized", &NuvPlayer::ScoreNormalized)
            .Field("OS", &NuvPlayer::OS)
            .Field("AppVersion", &NuvPlayer::AppVersion)
            .Field("ScoreByTheme", &NuvPlayer::ScoreByTheme)
            .Field("ScoreByLevel", &NuvPlayer::ScoreByLevel)
            .Field("Rank", &NuvPlayer::Rank)
            .Field("LastSeen", &NuvPlayer::LastSeen)
            .Field("AreasUnlocked", &NuvPlayer::AreasUnlocked, FieldKind::StringSet)
            .Field("Active", &NuvPlayer::Active)
            .Field("Gender", &NuvPlayer::Gender)
            .Field("Birth", &NuvPlayer::Birth)
            .Field("SaveVersion", &NuvPlayer::SaveVersion);
    return schema;
}

// A narrower view of the player table: its eight attributes all appear in NuvPlayer under the same
// names. BuildSnapshot takes records of this type, so a ranking that needs another player
// attribute needs it added here.
const RecordSchema<NuvPlayerRank>& NuvPlayerRank::Schema() {
    static const RecordSchema<NuvPlayerRank> schema =
        RecordSchema<NuvPlayerRank>("NuvBackend.NuvPlayerRank", "NUV_Players", "Id")
            .Field("Id", &NuvPlayerRank::Id)
            .Field("Name", &NuvPlayerRank::Name)
            .Field("CompanyNumber", &NuvPlayerRank::CompanyNumber)
            .Field("Position", &NuvPlayerRank::Position)
            .Field("Score", &NuvPlayerRank::Score)
            .Field("ScoreNormalized", &NuvPlayerRank::ScoreNormalized)
            .Field("ScoreByTheme", &NuvPlayerRank::ScoreByTheme)
            .Field("ScoreByLevel", &NuvPlayerRank::ScoreByLevel);
    return schema;
}

// The key attribute is "id" in small letters, unlike most tables here. Attribute names are
// case-sensitive in DynamoDB, so "Id" would be a different attribute.
const RecordSchema<NuvStats>& NuvStats::Schema() {
    static const RecordSchema<NuvStats> schema =
        RecordSchema<NuvStats>("NuvBackend.NuvStats", "NUV_Stats", "id")
            .Field("id", &NuvStats::id)
            .Field("values", &NuvStats::values, FieldKind::NumberList)
            .Field("count", &NuvStats::count)
            .Field("SaveVersion", &NuvStats::SaveVersion)
            .Field("Applied", &NuvStats::Applied, FieldKind::StringList);
    return schema;
}

// An answer has its own key and points to its player through PlayerId. State, City and Branch are
// stored on the answer itself, so it can be grouped by place without loading the player.
const RecordSchema<NuvAnswer>& NuvAnswer::Schema() {
    static const RecordSchema<NuvAnswer> schema =
        RecordSchema<NuvAnswer>("NuvBackend.NuvAnswer", "NUV_Answers", "Id")
            .Field("Id", &NuvAnswer::Id)
            .Field("PlayerId", &NuvAnswer::PlayerId)
            .Field("Timestamp", &NuvAnswer::Timestamp)
            .Field("QuestionType", &NuvAnswer::QuestionType)
            .Field("QuestionId", &NuvAnswer::QuestionId)
            .Field("State", &NuvAnswer::State)
            .Field("City", &NuvAnswer::City)
            .Field("Branch", &NuvAnswer::Branch)
            .Field("QuestionLevel", &NuvAnswer::QuestionLevel)
            .Field("QuestionDifficulty", &NuvAnswer::QuestionDifficulty)
            .Field("IsCorrect", &NuvAnswer::IsCorrect)
            .Field("Score", &NuvAnswer::Score)
            .Field("TimeUsed", &NuvAnswer::TimeUsed)
            .Field("ChosenAnswer", &NuvAnswer::ChosenAnswer);
    return schema;
}

const RecordSchema<NuvCampaigns>& NuvCampaigns::Schema() {
    static const RecordSchema<NuvCampaigns> schema =
        RecordSchema<NuvCampaigns>("NuvBackend.NuvCampaigns", "NUV_Campaigns", "Id")
            .Field("Id", &NuvCampaigns::Id)
            .Field("Begin", &NuvCampaigns::Begin)
            .Field("End", &NuvCampaigns::End)
            .Field("Name", &NuvCampaigns::Name)
            .Field("Image", &NuvCampaigns::Image);
    return schema;
}

// The member is Id but the attribute is "id", and the key name given to the schema must match the
// attribute. The ranking snapshot is stored in this shape as well, packing its rows into the keys
// of Players.
const RecordSchema<NuvRank>& NuvRank::Schema() {
    static const RecordSchema<NuvRank> schema =
        RecordSchema<NuvRank>("NuvBackend.NuvRank", "NUV_Rank", "id")
            .Field("id", &NuvRank::Id)
            .Field("Players", &NuvRank::Players);
    return schema;
}

// Linked to a player by PlayerId, like NuvAnswer, but Branch is the only place attribute it
// stores.
const RecordSchema<NuvActivity>& NuvActivity::Schema() {
    static const RecordSchema<NuvActivity> schema =
        RecordSchema<NuvActivity>("NuvBackend.NuvActivity", "NUV_Activity", "Id")
            .Field("Id", &NuvActivity::Id)
            .Field("PlayerId", &NuvActivity::PlayerId)
            .Field("Branch", &NuvActivity::Branch)
            .Field("Timestamp", &NuvActivity::Timestamp)
            .Field("Action", &NuvActivity::Action)
            .Field("Details", &NuvActivity::Details);
    return schema;
}

// Timespan and Timestamp are separate attributes with similar names; swapping the members would
// still compile if their types match.
const RecordSchema<NuvTime>& NuvTime::Schema() {
    static const RecordSchema<NuvTime> schema =
        RecordSchema<NuvTime>("NuvBackend.NuvTime", "NUV_Time", "Id")
            .Field("Id", &NuvTime::Id)
            .Field("Branch", &NuvTime::Branch)
            .Field("State", &NuvTime::State)
            .Field("City", &NuvTime::City)
            .Field("Timespan", &NuvTime::Timespan)
            .Field("Timestamp", &NuvTime::Timestamp)
            .Field("PlayerId", &NuvTime::PlayerId)
            .Field("IsActive", &NuvTime::IsActive);
    return schema;
}

const RecordSchema<QuestionTheme>& QuestionTheme::Schema() {
    static const RecordSchema<QuestionTheme> schema =
        RecordSchema<QuestionTheme>("NuvBackend.QuestionTheme", "NUV_Themes", "Id")
            .Field("Id", &QuestionTheme::Id)
            .Field("Name", &QuestionTheme::Name);
    return schema;
}

// Has the same four attributes as NuvArea, but the two are separate types with separate schemas,
// so a change to one does not reach the other.
const RecordSchema<QuestionArea>& QuestionArea::Schema() {
    static const RecordSchema<QuestionArea> schema =
        RecordSchema<QuestionArea>("NuvBackend.QuestionArea", "NUV_Areas", "Id")
            .Field("Id", &QuestionArea::Id)
            .Field("Name", &QuestionArea::Name)
            .Field("Begin", &QuestionArea::Begin)
            .Field("End", &QuestionArea::End);
    return schema;
}

const RecordSchema<NuvArea>& NuvArea::Schema() {
    static const RecordSchema<NuvArea> schema =
        RecordSchema<NuvArea>("NuvBackend.NuvArea", "", "Id")
            .Field("Id", &NuvArea::Id)
            .Field("Begin", &NuvArea::Begin)
            .Field("End", &NuvArea::End)
            .Field("Name", &NuvArea::Name);
    return schema;
}

}  // namespace NuvBackend
