#pragma once
// What `nuvadmin check` looks for in the tables: every question playable as the
// game plays it (text, at least two answers, the right answer among them, a
// known theme and area, level 1 to 4, the concept and card rules, its pictures
// present), ids unique across the question tables, players who can log in (a
// valid CPF as their key, a registration, Active), and the areas and campaigns
// the levels name.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/nuvadmin/TableSource.h"

namespace nuvadmin {

struct Finding {
    std::string table;
    std::string id;
    std::string problem;
};

struct CheckOptions {
    // The picture folder, or the bucket's base address (http:// or https://);
    // empty: pictures are not looked for.
    std::string pictures;
    std::filesystem::path levels;  // levels.json; empty: the levels are not checked
};

std::vector<Finding> CheckContent(TableSource& source, const CheckOptions& options);

// The CPF's two check digits hold (11 digits, not all the same).
bool IsValidCpf(const std::string& digits);

}  // namespace nuvadmin
