#include "tools/nuvadmin/AccessPolicy.h"

#include <map>
#include <nlohmann/json.hpp>

#include "backend/Tables.h"
#include "quiz/QuestionType.h"

namespace nuvadmin {

std::vector<TableGrant> GameGrants(bool ranking) {
    using NuvBackend::QuestionTableName;
    using Type = NuvBackend::QuestionType;
    // Players: the login and the restore read the player's item, every save
    // writes it back whole (a conditional PutItem). Stats and Rank: read, then
    // written whole. The report tables are only written.
    std::vector<TableGrant> grants = {
        {"NUV_Players", {"dynamodb:GetItem", "dynamodb:PutItem"}},
        {"NUV_Stats", {"dynamodb:GetItem", "dynamodb:PutItem"}},
        {"NUV_Rank", {"dynamodb:GetItem", "dynamodb:PutItem"}},
        {"NUV_Answers", {"dynamodb:PutItem"}},
        {"NUV_Activity", {"dynamodb:PutItem"}},
        {"NUV_Time", {"dynamodb:PutItem"}},
        {"NUV_Campaigns", {"dynamodb:Scan"}},
        {"NUV_Themes", {"dynamodb:Scan"}},
        {"NUV_Areas", {"dynamodb:Scan"}},
    };
    for (const char* kind :
         {Type::Objective, Type::Boolean, Type::Concept, Type::Cards, Type::Image}) {
        grants.push_back({QuestionTableName(kind), {"dynamodb:Scan"}});
    }
    if (ranking) {
        // Without a recent snapshot the rankings read every player's score by a scan.
        grants[0].actions.push_back("dynamodb:Scan");
    }
    return grants;
}

std::vector<TableGrant> OperatorGrants() {
    std::vector<TableGrant> grants;
    for (const auto& table : NuvBackend::CloudTables()) {
        grants.push_back({table.name,
                          {"dynamodb:CreateTable", "dynamodb:DescribeTable", "dynamodb:GetItem",
                           "dynamodb:PutItem", "dynamodb:BatchWriteItem", "dynamodb:Scan"}});
    }
    return grants;
}

std::string PolicyJson(const std::vector<TableGrant>& grants, const std::string& region,
                       const std::string& account, bool listTables) {
    // One statement per set of actions, so the document stays short and readable.
    std::map<std::vector<std::string>, std::vector<std::string>> byActions;
    for (const auto& g : grants) {
        byActions[g.actions].push_back("arn:aws:dynamodb:" + region + ":" + account + ":table/" +
                                       g.table);
    }
    nlohmann::ordered_json statements = nlohmann::ordered_json::array();
    int n = 1;
    for (const auto& [actions, resources] : byActions) {
        nlohmann::ordered_json s;
        s["Sid"] = "NuvTables" + std::to_string(n++);
        s["Effect"] = "Allow";
        s["Action"] = actions;
        s["Resource"] = resources;
        statements.push_back(s);
    }
    if (listTables) {
        // ListTables has no table to name: it is granted on "*" or not at all.
        nlohmann::ordered_json s;
        s["Sid"] = "NuvListTables";
        s["Effect"] = "Allow";
        s["Action"] = nlohmann::ordered_json::array({"dynamodb:ListTables"});
        s["Resource"] = "*";
        statements.push_back(s);
    }
    nlohmann::ordered_json policy;
    policy["Version"] = "2012-10-17";
    policy["Statement"] = statements;
    return policy.dump(2) + "\n";
}

}  // namespace nuvadmin
