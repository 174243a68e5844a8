/*
 * Lists the cloud tables with their string hash keys. The question entries get their names from
 * QuestionTableName, so the list and its callers cannot disagree on them.
 */
#include "backend/Tables.h"

#include "backend/Records.h"

namespace NuvBackend {

const std::vector<dynamo::TableSpec>& CloudTables() {
    using dynamo::AttributeType;
    // Built once, on the first call; later calls return the same list. Key names are
    // case-sensitive: NUV_Stats and NUV_Rank use "id", the other tables "Id".
    static const std::vector<dynamo::TableSpec> tables = {
        {"NUV_Players", "Id", AttributeType::S},
        {"NUV_Stats", "id", AttributeType::S},
        {"NUV_Answers", "Id", AttributeType::S},
        {"NUV_Campaigns", "Id", AttributeType::S},
        {"NUV_Rank", "id", AttributeType::S},
        {"NUV_Activity", "Id", AttributeType::S},
        {"NUV_Time", "Id", AttributeType::S},
        {"NUV_Themes", "Id", AttributeType::S},
        {"NUV_Areas", "Id", AttributeType::S},
        {QuestionTableName(QuestionType::Objective), "Id", AttributeType::S},
        {QuestionTableName(QuestionType::Boolean), "Id", AttributeType::S},
        {QuestionTableName(QuestionType::Concept), "Id", AttributeType::S},
        {QuestionTableName(QuestionType::Cards), "Id", AttributeType::S},
        {QuestionTableName(QuestionType::Image), "Id", AttributeType::S},
    };
    return tables;
}

std::string QuestionTableName(const std::string& kind) {
    return "NUV_Questions." + kind;
}

}  // namespace NuvBackend
