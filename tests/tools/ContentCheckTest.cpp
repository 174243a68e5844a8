// nuvadmin check: each rule the game plays by, found once with the item's id; the demo content is
// clean; the exit code tells.
#include <gtest/gtest.h>

#include "AdminRun.h"
#include "tests/support/LocalHttpServer.h"
#include "tools/nuvadmin/ContentCheck.h"

namespace nuvadmin {
namespace {

using testing::Admin;
using testing::ScratchFolder;

// Both tests that write a NUV_Themes file give its only item this id, and Objective uses it by
// default, so a question points to a known theme unless the test says otherwise. Four rows further
// down spell the id out in full, so a change here must be made there too, or those rows also point
// to an unknown theme.
constexpr char THEME[] = "dc373310-5dac-53f8-89c2-acd236d31d66";

// Builds one JSON line that is sound in Level, Theme and Area, so the fault under test comes from
// extra or from another theme. The text in extra is pasted in just before the item's closing
// brace, so it must start with a comma and must not close the item itself. The line end is
// included, so calls can be joined with + into a whole file. The other question tables use it as
// well.
std::string Objective(const std::string& id, const std::string& extra,
                      const std::string& theme = THEME) {
    return R"({"Id":{"S":")" + id + R"("},"Level":{"N":"1"},"Theme":{"S":")" + theme +
           R"("},"Area":{"S":"A1"},"InGame":{"S":"InGame"})" + extra + "}\n";
}

// A CPF is nine digits and two check digits. For 529982247 the weights 10 down to 2 give 295, and
// 2950 mod 11 is 2; with that 2 added, the weights 11 down to 2 give 347, and 3470 mod 11 is 5,
// hence the ending 25.
TEST(CpfCheck, ChecksBothDigits) {
    for (const char* valid : {"52998224725", "11144477735", "39053344705"}) {
        EXPECT_TRUE(IsValidCpf(valid)) << valid;
    }
    // The first two break one check digit each, the second and then the first. 11111111111
    // satisfies the sums (540 mod 11 and 650 mod 11 are both 1), so it has to be refused by a rule
    // of its own. The rest are one digit short, one digit long, punctuated and empty: only eleven
    // bare digits will do.
    for (const char* invalid : {"52998224726", "52998224715", "11111111111", "5299822472",
                                "529982247250", "529.982.247-25", ""}) {
        EXPECT_FALSE(IsValidCpf(invalid)) << invalid;
    }
}

// The tables are written so that each bad item has an id that says what is wrong with it. The
// findings are then compared both ways, first that each expected one is there and then that no
// other item is named, and at last the same folder goes through the command line.
TEST(ContentCheck, FindsEachProblemWithTheItemsId) {
    ScratchFolder scratch;
    const auto dir = scratch / "tables";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(scratch / "pictures");
    // The cards below name here.png; gone.png is never written, which is what the Image row relies
    // on.
    scratch.Write("pictures/here.png", "png");
    scratch.Write("tables/NUV_Themes.jsonl", std::string(R"({"Id":{"S":")") + THEME +
                                                 R"("},"Name":{"S":"T"}})"
                                                 "\n");
    // A1 is the only known area and C1, below, the only known campaign, so NOPE and C9 have
    // nothing to match.
    scratch.Write("tables/NUV_Areas.jsonl", R"({"Id":{"S":"A1"},"Name":{"S":"Area"}})"
                                            "\n");
    scratch.Write("tables/NUV_Campaigns.jsonl", R"({"Id":{"S":"C1"},"Name":{"S":"Camp"}})"
                                                "\n");
    // Two answers, so a CorrectAnswer of 1 is in range and 3 is not. It starts with a comma
    // because it follows other fields.
    const std::string answers = R"(,"Answers":{"L":[{"S":"a"},{"S":"b"}]})";
    // The item "ok" must bring no finding for this table, since it is missing from the expected
    // list. The last four rows are written out by hand because Objective fixes Level at 1 and Area
    // at A1, and these need another level, another area or no area at all.
    scratch.Write(
        "tables/NUV_Questions.Objective.jsonl",
        Objective("ok", R"(,"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" + answers) +
            Objective("no-text", R"(,"CorrectAnswer":{"N":"1"})" + answers) +
            Objective(
                "one-answer",
                R"(,"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"},"Answers":{"L":[{"S":"a"}]})") +
            Objective("right-out", R"(,"Question":{"S":"Q"},"CorrectAnswer":{"N":"3"})" + answers) +
            Objective("unknown-theme",
                      R"(,"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" + answers,
                      "0283fc8d-b8e4-58f4-8c5c-c4a8f894935e") +
            R"({"Id":{"S":"level-5"},"Level":{"N":"5"},"Theme":{"S":"dc373310-5dac-53f8-89c2-acd236d31d66"},"Area":{"S":"A1"},"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" +
            answers + "}\n" +
            R"({"Id":{"S":"unknown-area"},"Level":{"N":"1"},"Theme":{"S":"dc373310-5dac-53f8-89c2-acd236d31d66"},"Area":{"S":"NOPE"},"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" +
            answers + "}\n" +
            R"({"Id":{"S":"no-area"},"Level":{"N":"1"},"Theme":{"S":"dc373310-5dac-53f8-89c2-acd236d31d66"},"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" +
            answers + "}\n" +
            R"({"Id":{"S":"unknown-campaign"},"Level":{"N":"1"},"Theme":{"S":"dc373310-5dac-53f8-89c2-acd236d31d66"},"Campaign":{"S":"C9"},"Question":{"S":"Q"},"CorrectAnswer":{"N":"1"})" +
            answers + "}\n");
    // The item is sound by itself, but its id is already taken in the Objective table. Ids must
    // differ across the question tables, and the finding is put on the Boolean item, not on the
    // Objective one.
    scratch.Write("tables/NUV_Questions.Boolean.jsonl",
                  Objective("ok", R"(,"Question":{"S":"Q"},"Answer":{"N":"1"})"));
    scratch.Write(
        "tables/NUV_Questions.Image.jsonl",
        Objective("missing-picture",
                  R"(,"Question":{"S":"Q"},"ImageUri":{"S":"gone.png"},"CorrectAnswer":{"N":"1"})" +
                      answers));
    const std::string card = R"({"M":{"ImageUri":{"S":"here.png"},"IsCorrect":{"N":"1"}}})";
    // One card is below the minimum of two and five are above the maximum of four, so the two rows
    // lie just outside either end of the range.
    scratch.Write(
        "tables/NUV_Questions.Cards.jsonl",
        Objective("one-card", R"(,"Question":{"S":"Q"},"Cards":{"L":[)" + card + "]}") +
            Objective("five-cards", R"(,"Question":{"S":"Q"},"Cards":{"L":[)" + card + "," + card +
                                        "," + card + "," + card + "," + card + "]}"));
    const std::string map =
        R"({"M":{"Concept":{"S":"C"},"Option1":{"S":"a"},"Option2":{"S":"b"}}})";
    // The first row has a single map where two are needed. The second has two, so the count is
    // right and the fault lies inside: maps are numbered from 1 in the message, so the one without
    // Option2 is map 2.
    scratch.Write(
        "tables/NUV_Questions.Concept.jsonl",
        Objective("one-map", R"(,"Concepts":{"L":[)" + map + "]}") +
            Objective("half-map", R"(,"Concepts":{"L":[)" + map +
                                      R"(,{"M":{"Concept":{"S":"C"},"Option1":{"S":"a"}}}]})"));
    // The first player is sound: the Id is the Cpf with its dots and dash. 12345678900 fails
    // because 123456789 calls for the check digits 09. The third has a valid CPF but an Id without
    // punctuation, the fourth lacks Registration and the fifth lacks Active.
    scratch.Write(
        "tables/NUV_Players.jsonl",
        R"({"Id":{"S":"529.982.247-25"},"Cpf":{"S":"52998224725"},"Registration":{"S":"1"},"Active":{"N":"1"}})"
        "\n"
        R"({"Id":{"S":"bad-cpf"},"Cpf":{"S":"12345678900"},"Registration":{"S":"1"},"Active":{"N":"1"}})"
        "\n"
        R"({"Id":{"S":"11144477735"},"Cpf":{"S":"11144477735"},"Registration":{"S":"1"},"Active":{"N":"1"}})"
        "\n"
        R"({"Id":{"S":"390.533.447-05"},"Cpf":{"S":"39053344705"},"Active":{"N":"1"}})"
        "\n"
        R"({"Id":{"S":"153.509.460-56"},"Cpf":{"S":"15350946056"},"Registration":{"S":"1"}})"
        "\n");
    // A1 is known and GONE is not. The third area has no databaseId to look up, and the expected
    // list asks for no finding about it. Findings from this file carry "levels" as their table and
    // the level's name as their id.
    scratch.Write(
        "levels.json",
        R"({"levels":[{"levelName":"L1","areas":[{"databaseId":"A1"},{"databaseId":"GONE"},{"name":"no id"}]}]})");

    CheckOptions options;
    options.pictures = (scratch / "pictures").string();
    options.levels = scratch / "levels.json";
    // With no store given, the tables are read from the folder.
    TableSource source(nullptr, dir);
    const auto findings = CheckContent(source, options);

    // Each entry holds the table, the item's id and a piece of the message. Only that piece has to
    // match, so the wording around it can change freely.
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"NUV_Questions.Objective", "no-text", "no question text"},
        {"NUV_Questions.Objective", "one-answer", "fewer than two"},
        {"NUV_Questions.Objective", "right-out", "right answer 3 is not one of its 2"},
        {"NUV_Questions.Objective", "unknown-theme", "not in NUV_Themes"},
        {"NUV_Questions.Objective", "level-5", "outside 1 to 4"},
        {"NUV_Questions.Objective", "unknown-area", "area NOPE is not in NUV_Areas"},
        {"NUV_Questions.Objective", "no-area", "neither an area nor a campaign"},
        {"NUV_Questions.Objective", "unknown-campaign", "campaign C9 is not in NUV_Campaigns"},
        {"NUV_Questions.Boolean", "ok", "also a question of NUV_Questions.Objective"},
        {"NUV_Questions.Image", "missing-picture", "picture gone.png is not in"},
        {"NUV_Questions.Cards", "one-card", "fewer than two"},
        {"NUV_Questions.Cards", "five-cards", "more than the 4"},
        {"NUV_Questions.Concept", "one-map", "1 concept maps, not two"},
        {"NUV_Questions.Concept", "half-map", "concept map 2 has no Option2"},
        {"NUV_Players", "bad-cpf", "not a valid CPF"},
        {"NUV_Players", "11144477735", "not its formatted CPF 111.444.777-35"},
        {"NUV_Players", "390.533.447-05", "no Registration"},
        {"NUV_Players", "153.509.460-56", "no Active"},
        {"levels", "L1", "area GONE is in neither"},
    };
    // Exactly one match is asked for, so a problem reported twice fails just as a missing one
    // does.
    for (const auto& [table, id, says] : expected) {
        const auto found = std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.table == table && f.id == id && f.problem.find(says) != std::string::npos;
        });
        EXPECT_EQ(found, 1) << table << " " << id << ": " << says;
    }
    // The way back: a finding on an item that is not listed fails the test. Only table and id are
    // compared, so a further, different problem on a listed item goes unnoticed here; add it to
    // the list if it matters.
    for (const auto& f : findings) {
        const bool known = std::any_of(expected.begin(), expected.end(), [&](const auto& e) {
            return std::get<0>(e) == f.table && std::get<1>(e) == f.id;
        });
        EXPECT_TRUE(known) << "unexpected: " << f.table << " " << f.id << ": " << f.problem;
    }

    // The same folder through the command: findings go to standard output as table, id, a colon
    // and the problem, and the exit code is EXIT_PROBLEMS.
    const auto r = Admin({"check", dir.string(), "--levels", (scratch / "levels.json").string()});
    EXPECT_EQ(r.code, EXIT_PROBLEMS);
    EXPECT_NE(r.out.find("NUV_Questions.Objective level-5: not playable: its level 5"),
              std::string::npos)
        << r.out;
}

// Two items name the same two pictures, four mentions in all, while the server counts the requests
// for each path.
TEST(ContentCheck, LooksForPicturesInTheBucketOnceEach) {
    nuvtest::LocalHttpServer bucket([](const nuvtest::LocalHttpServer::Request& request,
                                       nuvtest::LocalHttpServer::Reply& reply) {
        // The target holds the whole path, so the check must join the base address and the
        // picture's name with a slash. The reply is headers only; any other path gets a 404.
        const bool here = request.target == "/nuv-data/here.png";
        reply.Send(here ? "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n"
                        : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    });
    ScratchFolder scratch;
    // Only themes, areas and cards are written. The exact count of findings below also shows that
    // the tables left out bring none of their own.
    scratch.Write("NUV_Themes.jsonl", std::string(R"({"Id":{"S":")") + THEME +
                                          R"("},"Name":{"S":"T"}})"
                                          "\n");
    scratch.Write("NUV_Areas.jsonl", R"({"Id":{"S":"A1"},"Name":{"S":"Area"}})"
                                     "\n");
    const std::string card = R"({"M":{"ImageUri":{"S":"here.png"},"IsCorrect":{"N":"1"}}})";
    const std::string gone = R"({"M":{"ImageUri":{"S":"gone.png"},"IsCorrect":{"N":"0"}}})";
    scratch.Write(
        "NUV_Questions.Cards.jsonl",
        Objective("c1", R"(,"Question":{"S":"Q"},"Cards":{"L":[)" + card + "," + gone + "]}") +
            Objective("c2", R"(,"Question":{"S":"Q"},"Cards":{"L":[)" + card + "," + gone + "]}"));
    CheckOptions options;
    // The option that took a folder in the test above takes an address here.
    options.pictures = bucket.base() + "/nuv-data";
    TableSource source(nullptr, scratch.path());
    const auto findings = CheckContent(source, options);
    // One finding for each item that names gone.png, although it was asked for once: the answer is
    // kept and used again, and that includes a 404. ASSERT stops the test if the count is off.
    ASSERT_EQ(findings.size(), 2u);
    for (const auto& f : findings) {
        EXPECT_NE(f.problem.find("gone.png is not in the bucket"), std::string::npos) << f.problem;
        EXPECT_NE(f.problem.find("HTTP 404"), std::string::npos) << f.problem;
    }
    // A second request for either picture would make its count 2.
    EXPECT_EQ(bucket.Hits("/nuv-data/here.png"), 1);
    EXPECT_EQ(bucket.Hits("/nuv-data/gone.png"), 1);
}

TEST(ContentCheck, TheDemoContentIsCleanInTheFolderAndInTheStore) {
    // NUV_CONTENT_DIR is a string set by the build, not by this code.
    const std::string tables = std::string(NUV_CONTENT_DIR) + "/tables";
    const auto folder = Admin({"check", tables});
    EXPECT_EQ(folder.code, 0) << folder.out;
    // A run without findings prints nothing at all, not even a summary.
    EXPECT_EQ(folder.out, "");

    ScratchFolder scratch;
    const std::string db = (scratch / "store.db").string();
    // The tables must exist before the imports below can fill them.
    ASSERT_EQ(Admin({"--store", db, "create-tables"}).code, 0);
    for (const auto& entry : std::filesystem::directory_iterator(tables)) {
        if (entry.path().extension() == ".jsonl") {
            // The file's stem is the table's name. Only the last extension is cut, so
            // NUV_Questions.Objective.jsonl gives NUV_Questions.Objective.
            ASSERT_EQ(Admin({"--store", db, "import", entry.path().stem().string(),
                             entry.path().string()})
                          .code,
                      0);
        }
    }
    // Without a folder argument the check reads the store named by --store.
    const auto live =
        Admin({"--store", db, "check", "--pictures", std::string(NUV_CONTENT_DIR) + "/pictures"});
    EXPECT_EQ(live.code, 0) << live.out;
    // And a fault in the store is found there too.
    ASSERT_EQ(Admin({"--store", db, "put", "NUV_Questions.Boolean"},
                    R"({"Id":{"S":"q-broken"},"Level":{"N":"0"},"Theme":{"S":"x"}})")
                  .code,
              0);
    const auto broken = Admin({"--store", db, "check"});
    EXPECT_EQ(broken.code, EXIT_PROBLEMS);
    // The item breaks several rules at once (level 0, an unknown theme, no question text), so only
    // the start of the line is compared and not which problem it names.
    EXPECT_NE(broken.out.find("NUV_Questions.Boolean q-broken: "), std::string::npos) << broken.out;
}

}  // namespace
}  // namespace nuvadmin
