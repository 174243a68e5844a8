// nuvadmin's command line and errors: every verb's --help, --version, refused lines, a missing
// table or store file, the server's authentication answers, and the two key policies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdminRun.h"
#include "dynamo/Error.h"
#include "tools/nuvadmin/AccessPolicy.h"
#include "tools/nuvadmin/ServerErrors.h"

namespace nuvadmin {
namespace {

using testing::Admin;
using testing::ScratchFolder;

// Walks Verbs() instead of a list of its own, so a newly added verb is checked too: its usage must
// appear in the general help, and its own help must name every option it declares.
TEST(CommandLine, EveryVerbHasItsHelpAndTheProgramItsVersion) {
    const auto all = Admin({"--help"});
    EXPECT_EQ(all.code, 0);
    for (const Verb* verb : Verbs()) {
        EXPECT_NE(all.out.find("  " + verb->usage), std::string::npos) << verb->name;
        const auto own = Admin({verb->name, "--help"});
        EXPECT_EQ(own.code, 0) << verb->name;
        EXPECT_NE(own.out.find("usage: nuvadmin "), std::string::npos) << verb->name;
        EXPECT_NE(own.out.find(verb->usage), std::string::npos) << verb->name;
        for (const auto& option : verb->options) {
            EXPECT_NE(own.out.find(option.name), std::string::npos) << verb->name;
        }
    }
    const auto version = Admin({"--version"});
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can match only at the start, so this asks for a prefix
    // and not merely for the word somewhere in the output.
    EXPECT_EQ(version.out.rfind("nuvadmin ", 0), 0u);
}

TEST(CommandLine, RefusesWrongLinesWithExitTwo) {
    ScratchFolder scratch;
    const std::string db = (scratch / "s.db").string();
    // The store has to exist first. Otherwise the lines below that name it could be refused for
    // the missing file instead of for the mistake they are meant to show.
    ASSERT_EQ(Admin({"--store", db, "create-tables"}).code, 0);
    // Pairs a command line with a piece of the message expected on the error stream. The text
    // matters as much as the code, since every case ends with the same exit code and only the
    // message tells which check refused it.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"--store", db, "get", "NUV_Themes"}, "usage: nuvadmin"},
        {{"--store", db, "scan", "NUV_Themes", "--bogus"}, "unknown option --bogus"},
        {{"--store", db, "--endpoint", "http://127.0.0.1:1", "scan", "NUV_Themes"}, "not both"},
        {{"template", "NUV_Stats"}, "no CSV layout for NUV_Stats"},
        {{"policy", "everyone"}, "game or operator"},
        {{"check", "/nonexistent/folder"}, "no folder"},
    };
    for (const auto& [args, says] : cases) {
        const auto r = Admin(args);
        EXPECT_EQ(r.code, EXIT_USAGE) << says;
        EXPECT_NE(r.err.find(says), std::string::npos) << says << ": " << r.err;
    }
}

// Covers two different mistakes with two exit codes: a table absent from an existing store is "not
// found", while a store path that does not exist is a usage error and must leave no file behind.
TEST(CommandLine, AMissingTableIsNamedAndAMistypedStoreIsNeverCreated) {
    ScratchFolder scratch;
    const std::string db = (scratch / "s.db").string();
    ASSERT_EQ(Admin({"--store", db, "create-tables"}).code, 0);
    const auto r = Admin({"--store", db, "scan", "NUV_Nope"});
    EXPECT_EQ(r.code, EXIT_NOT_FOUND);
    EXPECT_NE(r.err.find("no table NUV_Nope"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("create-tables"), std::string::npos) << r.err;
    // The file is empty on purpose. With no row to write, the refusal has to come from checking
    // the table itself and not from a failed save.
    const auto import = Admin({"--store", db, "import", "NUV_Nope", scratch.Write("x.jsonl", "")});
    EXPECT_EQ(import.code, EXIT_NOT_FOUND) << import.err;

    const std::string typo = (scratch / "typo.db").string();
    // Reading and writing commands are both here, with the table, file or date arguments they
    // take, so that the missing store is what gets them refused.
    for (const std::vector<std::string>& verb :
         {std::vector<std::string>{"scan", "NUV_Themes"},
          {"get", "NUV_Themes", "x"},
          {"export", "NUV_Themes", "--csv"},
          {"check"},
          {"import", "NUV_Themes",
           scratch.Write("t.jsonl", R"({"Id":{"S":"a"}})"
                                    "\n")},
          {"report", "--from", "01/01/2026", "--to", "02/01/2026", "--html", "r.html"}}) {
        std::vector<std::string> args = {"--store", typo};
        args.insert(args.end(), verb.begin(), verb.end());
        const auto refused = Admin(args);
        EXPECT_EQ(refused.code, EXIT_USAGE) << verb[0];
        EXPECT_NE(refused.err.find("no store file"), std::string::npos) << refused.err;
        // Checked after each command, not once at the end, so a file that does get created is
        // blamed on the command that made it.
        EXPECT_FALSE(std::filesystem::exists(typo)) << verb[0];
    }
}

// For each error code, the message must carry both a plain explanation and the server's own words,
// so the explanation adds to the original text and does not replace it.
TEST(ServerErrors, SayWhichCredentialTheServerRefused) {
    using dynamo::Error;
    using dynamo::ErrorKind;
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"UnrecognizedClientException", "does not know this access key id"},
        {"InvalidSignatureException", "secret access key does not match"},
        {"ExpiredTokenException", "session token has expired"},
        {"MissingAuthenticationTokenException", "no usable credentials"},
        {"AccessDeniedException", "not allowed"},
    };
    for (const auto& [code, says] : cases) {
        const ServerFailure f = DescribeServerError(
            Error(ErrorKind::Service, code, "the server's own words", 400), "NUV_Themes");
        EXPECT_EQ(f.code, EXIT_FAILED) << code;
        EXPECT_NE(f.message.find(says), std::string::npos) << code << ": " << f.message;
        EXPECT_NE(f.message.find("the server's own words"), std::string::npos) << code;
    }
    // A missing table is kept apart from the credential errors above: it has its own exit code,
    // and the message must name the table that was passed in, since the server's text does not.
    const ServerFailure missing = DescribeServerError(
        Error(ErrorKind::Service, "ResourceNotFoundException", "Requested resource not found"),
        "NUV_Themes");
    EXPECT_EQ(missing.code, EXIT_NOT_FOUND);
    EXPECT_NE(missing.message.find("no table NUV_Themes"), std::string::npos);
}

// Flattens a policy document into table name and allowed actions. Statements about the same table
// are merged and repeats vanish in the set, so the tests don't depend on how the policy groups its
// statements. A missing "Statement", "Resource" or "Action" throws and fails the test.
std::map<std::string, std::set<std::string>> ActionsByTable(const std::string& policy) {
    std::map<std::string, std::set<std::string>> out;
    const auto document = nlohmann::json::parse(policy);
    for (const auto& s : document.at("Statement")) {
        // A policy may give one resource as a plain string or several as an array; the string is
        // wrapped so that the loop below handles both.
        const auto resources =
            s.at("Resource").is_array() ? s.at("Resource") : nlohmann::json::array({s["Resource"]});
        for (const auto& r : resources) {
            const std::string arn = r.get<std::string>();
            // The 6 is the length of "table/":
            // "arn:aws:dynamodb:sa-east-1:123456789012:table/NUV_Players" becomes "NUV_Players". A
            // bare "*" is kept as its own key, which lets the tests ask about permissions that are
            // not tied to a table.
            const std::string table = arn == "*" ? "*" : arn.substr(arn.find("table/") + 6);
            // An action given as a single string works as well, because nlohmann iterates over a
            // plain value as one element.
            for (const auto& a : s.at("Action")) {
                out[table].insert(a.get<std::string>());
            }
        }
    }
    return out;
}

// Compares whole sets where it can, so an extra permission fails the test just as a missing one
// does. Widening the game's key has to be a deliberate change here too.
TEST(Policy, TheGamesKeyGetsOnlyWhatTheGameCalls) {
    const auto game = ActionsByTable(Admin({"policy", "game"}).out);
    using Set = std::set<std::string>;
    EXPECT_EQ(game.at("NUV_Players"), (Set{"dynamodb:GetItem", "dynamodb:PutItem"}));
    EXPECT_EQ(game.at("NUV_Answers"), (Set{"dynamodb:PutItem"}));
    EXPECT_EQ(game.at("NUV_Questions.Cards"), (Set{"dynamodb:Scan"}));
    EXPECT_EQ(game.count("*"), 0u);
    // The tables checked by name above are only a sample; this loop goes over every table in the
    // policy and rules out the actions that delete or create tables, delete items or write in
    // batches.
    for (const auto& [table, actions] : game) {
        for (const char* never : {"dynamodb:DeleteTable", "dynamodb:CreateTable",
                                  "dynamodb:BatchWriteItem", "dynamodb:DeleteItem"}) {
            EXPECT_EQ(actions.count(never), 0u) << table << " " << never;
        }
    }
    // Pins the number of tables the key reaches, so adding a table to the game's policy or
    // dropping one means changing this number.
    EXPECT_EQ(game.size(), 14u);
    const auto ranking = ActionsByTable(Admin({"policy", "game", "--ranking"}).out);
    // Scanning players comes only with --ranking: the exact set checked earlier for the plain game
    // policy has no Scan in it.
    EXPECT_EQ(ranking.at("NUV_Players").count("dynamodb:Scan"), 1u);

    const auto operatorKey = ActionsByTable(
        Admin({"policy", "operator", "--region", "sa-east-1", "--account", "123456789012"}).out);
    // DynamoDB does not let ListTables be limited to a single table, so it has to stand under "*".
    // The equality makes sure that nothing else is granted that widely.
    EXPECT_EQ(operatorKey.at("*"), (Set{"dynamodb:ListTables"}));
    EXPECT_EQ(operatorKey.at("NUV_Stats").count("dynamodb:CreateTable"), 1u);
    // The operator may create tables, but this key must not be able to drop one.
    EXPECT_EQ(operatorKey.at("NUV_Stats").count("dynamodb:DeleteTable"), 0u);
    // ActionsByTable cuts off everything before the table name, so the region and account have to
    // be looked for in the raw text.
    EXPECT_NE(Admin({"policy", "operator", "--region", "sa-east-1", "--account", "123456789012"})
                  .out.find("arn:aws:dynamodb:sa-east-1:123456789012:table/NUV_Players"),
              std::string::npos);
}

}  // namespace
}  // namespace nuvadmin
