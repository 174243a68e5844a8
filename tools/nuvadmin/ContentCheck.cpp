/*
 * Collects the problems of the content tables into one list, so that a single run reports many
 * faults instead of stopping at the first. Themes, areas and campaigns are visited first, because
 * their id sets are what the questions, and later the levels file, are tested against. The
 * question pass also gathers the picture names, which are looked up only after every kind has been
 * read. Players depend on none of those sets. The levels file comes last, and one that cannot be
 * parsed ends the check with the findings made so far.
 */
#include "tools/nuvadmin/ContentCheck.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <typeinfo>

#include "backend/QuestionRows.h"
#include "backend/Records.h"
#include "backend/Tables.h"
#include "dynamo/Error.h"
#include "tools/nuvadmin/CsvLayouts.h"
#include "tools/nuvadmin/PictureProbe.h"

namespace nuvadmin {

namespace {

using AwsApi::Questions::BasicQuestion;
using AwsApi::Questions::QuestionPtr;

// A row without a usable key still needs a name in the report, so the placeholder carries the
// place the source gave for it.
std::string IdOf(const dynamo::Item& item, const std::string& key, const std::string& where) {
    auto it = item.find(key);
    if (it == item.end() || it->second.Scalar().empty()) {
        return "(no " + key + ", " + where + ")";
    }
    return it->second.Scalar();
}

// The picture names a question shows.
std::vector<std::string> PicturesOf(const BasicQuestion& q) {
    std::vector<std::string> names;
    // typeid matches the exact class only, which makes the static_cast valid; a class derived from
    // ImageQuestion would be passed over. A missing ImageUri is returned as an empty name, so the
    // caller can report it instead of losing it.
    if (typeid(q) == typeid(AwsApi::Questions::ImageQuestion)) {
        const auto& image = static_cast<const AwsApi::Questions::ImageQuestion&>(q);
        names.push_back(image.ImageUri.value_or(""));
    }
    if (typeid(q) == typeid(AwsApi::Questions::CardsQuestion)) {
        const auto& cards = static_cast<const AwsApi::Questions::CardsQuestion&>(q);
        if (cards.Cards) {
            for (const auto& card : *cards.Cards) {
                names.push_back(card.ImageUri.value_or(""));
            }
        }
    }
    return names;
}

// Gives each row type a function of the same signature, so the readers can sit in one list. A
// dynamo::Error from reading the item is left for the caller to catch.
template <class Row>
QuestionPtr ReadQuestion(const dynamo::Item& item) {
    return Row::Schema().FromItem(item).ToQuestion();
}

}  // namespace

// The length is tested first, so digits[0] is read only when it exists. One digit repeated eleven
// times is refused separately because it can satisfy the arithmetic: eleven 1s give 54 * 10 % 11 =
// 1, the right check digit.
bool IsValidCpf(const std::string& digits) {
    if (digits.size() != 11 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits.find_first_not_of(digits[0]) == std::string::npos) {
        return false;
    }
    // Checks the tenth digit from the first nine, then the eleventh from the first ten, with
    // weights falling to 2. For 12345678909 the first sum is 210, and 2100 % 11 is 10, which the
    // last % 10 turns into 0. The second sum is 255, and 2550 % 11 is 9.
    for (std::size_t check = 9; check <= 10; ++check) {
        int sum = 0;
        for (std::size_t i = 0; i < check; ++i) {
            sum += (digits[i] - '0') * static_cast<int>(check + 1 - i);
        }
        const int digit = (sum * 10) % 11 % 10;
        if (digit != digits[check] - '0') {
            return false;
        }
    }
    return true;
}

std::vector<Finding> CheckContent(TableSource& source, const CheckOptions& options) {
    std::vector<Finding> findings;
    auto add = [&](const std::string& table, const std::string& id, const std::string& problem) {
        findings.push_back({table, id, problem});
    };

    std::set<std::string> themes;
    std::set<std::string> areas;
    std::set<std::string> campaigns;
    for (const char* table : {"NUV_Themes", "NUV_Areas", "NUV_Campaigns"}) {
        std::set<std::string>& ids = std::string(table) == "NUV_Themes"  ? themes
                                     : std::string(table) == "NUV_Areas" ? areas
                                                                         : campaigns;
        source.Visit(table, [&](const dynamo::Item& item, const std::string& where) {
            const std::string id = IdOf(item, "Id", where);
            // The id enters the set even when the row has no Name, so questions that refer to it
            // are not reported as well.
            if (!ids.insert(id).second) {
                add(table, id, "the id is used twice");
            }
            auto name = item.find("Name");
            if (name == item.end() || name->second.Scalar().empty()) {
                add(table, id, "it has no Name");
            }
        });
    }

    using NuvBackend::QuestionTableName;
    using Type = NuvBackend::QuestionType;
    using Reader = QuestionPtr (*)(const dynamo::Item&);
    // A question table left out of this list would be neither read nor included in the search for
    // shared ids.
    const std::vector<std::pair<std::string, Reader>> kinds = {
        {QuestionTableName(Type::Objective), &ReadQuestion<NuvBackend::ObjectiveQuestionRow>},
        {QuestionTableName(Type::Boolean), &ReadQuestion<NuvBackend::BooleanQuestionRow>},
        {QuestionTableName(Type::Cards), &ReadQuestion<NuvBackend::CardsQuestionRow>},
        {QuestionTableName(Type::Concept), &ReadQuestion<NuvBackend::ConceptQuestionRow>},
        {QuestionTableName(Type::Image), &ReadQuestion<NuvBackend::ImageQuestionRow>},
    };
    // The game keeps every kind in one pool and reports answers by question id.
    std::map<std::string, std::string> questionIds;  // id -> table
    // Each picture is looked for once, however many questions show it.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> pictures;
    for (const auto& [table, read] : kinds) {
        // The init captures are needed because C++17 lambdas cannot capture structured bindings
        // directly.
        source.Visit(table, [&, &table = table, read = read](const dynamo::Item& item,
                                                             const std::string& where) {
            const std::string id = IdOf(item, "Id", where);
            // emplace keeps the first table that used the id, so a later row names that one. Two
            // rows of the same table are caught as well.
            if (auto [it, added] = questionIds.emplace(id, table); !added) {
                add(table, id, "the id is also a question of " + it->second);
            }
            QuestionPtr q;
            try {
                q = read(item);
            } catch (const dynamo::Error& e) {
                // Without a question object none of the tests below can run, so the row ends here;
                // its id stays recorded.
                add(table, id, e.detail());
                return;
            }
            // There is no return here, so an unplayable question still has its references and
            // pictures checked.
            if (std::string problem = NuvBackend::PlayProblem(*q); !problem.empty()) {
                add(table, id, "not playable: " + problem);
            }
            if (q->Theme && !themes.count(*q->Theme)) {
                add(table, id, "its theme " + *q->Theme + " is not in NUV_Themes");
            }
            // A campaign can stand in for the area, and the Area field itself may hold a campaign
            // id, so it is looked up in both sets.
            const bool inCampaign = q->Campaign && !q->Campaign->empty();
            if ((!q->Area || q->Area->empty()) && !inCampaign) {
                add(table, id, "it names neither an area nor a campaign");
            } else if (q->Area && !q->Area->empty() && !areas.count(*q->Area) &&
                       !campaigns.count(*q->Area)) {
                add(table, id, "its area " + *q->Area + " is not in NUV_Areas");
            }
            if (q->Campaign && !q->Campaign->empty() && !campaigns.count(*q->Campaign)) {
                add(table, id, "its campaign " + *q->Campaign + " is not in NUV_Campaigns");
            }
            if (!options.pictures.empty()) {
                for (const std::string& picture : PicturesOf(*q)) {
                    if (picture.empty()) {
                        add(table, id, "a picture has no name");
                    } else {
                        pictures[picture].emplace_back(table, id);
                    }
                }
            }
        });
    }

    const bool bucket =
        options.pictures.rfind("http://", 0) == 0 || options.pictures.rfind("https://", 0) == 0;
    for (const auto& [picture, users] : pictures) {
        std::string missing;
        if (bucket) {
            if (const ProbeResult probe = ProbePicture(options.pictures, picture); !probe.found) {
                missing = "its picture " + picture + " is not in the bucket (" + probe.why + ")";
            }
        } else if (!std::filesystem::exists(std::filesystem::path(options.pictures) / picture)) {
            missing = "its picture " + picture + " is not in " + options.pictures;
        }
        if (!missing.empty()) {
            // The one lookup is reported for each question that shows the picture, so every
            // affected row appears in the output.
            for (const auto& [table, id] : users) {
                add(table, id, missing);
            }
        }
    }

    source.Visit("NUV_Players", [&](const dynamo::Item& item, const std::string& where) {
        const std::string id = IdOf(item, "Id", where);
        std::vector<std::string> problems;
        // Field problems come back in the vector, so the login checks below still run on the same
        // player.
        const NuvBackend::NuvPlayer player =
            NuvBackend::NuvPlayer::Schema().FromItemKeepingDefaults(item, problems);
        for (const auto& p : problems) {
            add("NUV_Players", id, p);
        }
        // A missing CPF becomes an empty text and fails the length test. The Id is compared only
        // for a valid CPF: 12345678909 must be stored under 123.456.789-09.
        const std::string cpf = player.Cpf.value_or("");
        if (!IsValidCpf(cpf)) {
            add("NUV_Players", id, "its CPF \"" + cpf + "\" is not a valid CPF");
        } else if (id != FormatCpf(cpf)) {
            add("NUV_Players", id,
                "its Id is not its formatted CPF " + FormatCpf(cpf) + ", so it cannot log in");
        }
        if (!player.Registration || player.Registration->empty()) {
            add("NUV_Players", id, "it has no Registration, so it cannot log in");
        }
        // Looks at the raw item, which shows whether the attribute was stored at all, whatever its
        // value.
        if (!item.contains("Active")) {
            add("NUV_Players", id, "it has no Active, so it cannot log in");
        }
    });

    if (!options.levels.empty()) {
        std::ifstream in(options.levels);
        nlohmann::json levels;
        // A file that cannot be opened also ends up in the catch, since parsing an empty stream
        // throws.
        try {
            levels = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            add("levels", options.levels.string(), std::string("cannot be read: ") + e.what());
            return findings;
        }
        for (const auto& level : levels.value("levels", nlohmann::json::array())) {
            const std::string levelName = level.value("levelName", std::string("?"));
            for (const auto& area : level.value("areas", nlohmann::json::array())) {
                // An area without a text databaseId names no row, so there is nothing to look up.
                if (!area.contains("databaseId") || !area["databaseId"].is_string()) {
                    continue;
                }
                const std::string databaseId = area["databaseId"].get<std::string>();
                if (!areas.count(databaseId) && !campaigns.count(databaseId)) {
                    add("levels", levelName,
                        "its area " + databaseId + " is in neither NUV_Areas nor NUV_Campaigns");
                }
            }
        }
    }
    return findings;
}

}  // namespace nuvadmin
