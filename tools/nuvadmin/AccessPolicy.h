#pragma once
// The least-privilege IAM policies of the two keys: the game's (built into every
// copy of the app) and the operator's (nuvadmin).
#include <string>
#include <vector>

namespace nuvadmin {

struct TableGrant {
    std::string table;
    std::vector<std::string> actions;  // "dynamodb:GetItem", …
};

// What the game calls on each table over the network: reads of its own and the
// shared records, writes of its reports, scans of the content tables. The
// embedded store's own table creation never reaches a server.
std::vector<TableGrant> GameGrants(bool ranking);
// What nuvadmin calls: create and describe the tables, import, export, check, report.
std::vector<TableGrant> OperatorGrants();

// The policy document (IAM JSON) for `grants` in `region` and `account` ("*" for any).
std::string PolicyJson(const std::vector<TableGrant>& grants, const std::string& region,
                       const std::string& account, bool listTables);

}  // namespace nuvadmin
