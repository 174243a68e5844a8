// The content loader: the demo content, refusals naming file, path and expectation, unreadable
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "gamedata/ContentLoader.h"

using namespace GameData;
using nlohmann::json;

namespace {

// Runs the content loader over the demo content, first as it stands and then with one rule broken
// at a time. The demo's four JSON files are parsed, changed in memory and written back to text, so
// the loader goes through its whole path without any file being touched. A load gives either
// content or an error text, and the error has to name the file, the path inside it and what was
// expected there. The demo must therefore stay valid itself: a mistake in it could be reported in
// place of the one a case makes.
const std::filesystem::path DEMO = std::filesystem::path(NUV_CONTENT_DIR) / "gamedata";

// A file that cannot be opened gives an empty string. json::parse then throws on it, so a missing
// demo file fails the test at once and does not pass as empty content.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each object parses the files again, so a case can change its copy freely without affecting the
// next one.
struct DemoJson {
    json badges = json::parse(ReadText(DEMO / ContentLoader::BADGES_FILE));
    json levels = json::parse(ReadText(DEMO / ContentLoader::LEVELS_FILE));
    json campaigns = json::parse(ReadText(DEMO / ContentLoader::CAMPAIGNS_FILE));
    json cleaning = json::parse(ReadText(DEMO / ContentLoader::CLEANING_FILE));
    ContentLoadResult Load() const {
        // The texts go in the order badges, levels, campaigns, cleaning. The folder given here is
        // the prefix that the file names in the error messages carry.
        return ContentLoader::LoadTexts(
            {badges.dump(), levels.dump(), campaigns.dump(), cleaning.dump()}, "content/gamedata");
    }
};

}  // namespace

TEST(ContentLoaderTest, DemoContentLoadsAsTheRulesWant) {
    const auto result = ContentLoader::LoadFolder(DEMO);
    // Has to stop the test here, since the content is dereferenced on the next line.
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& c = *result.content;
    ASSERT_EQ(c.levels.size(), 4u);
    // Only the first three levels follow the scene rules. The fourth is the event level and is
    // checked separately below.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& level = *c.levels[i];
        SCOPED_TRACE(level.assetName);
        EXPECT_EQ(level.progressionType, ProgressionType::SceneProgression);
        EXPECT_GE(level.areas.size(), 3u);
        for (const auto& area : level.areas) {
            EXPECT_GE(area->stages.size(), 2u);
            EXPECT_LE(area->stages.size(), 4u);
            EXPECT_FALSE(area->databaseId.empty());
            for (const auto& stage : area->stages) {
                EXPECT_GE(stage->TotalQuestions(), 5);
                EXPECT_LE(stage->TotalQuestions(), 8);
            }
            EXPECT_TRUE(area->stages.back()->badge) << area->ID;
        }
    }
    EXPECT_EQ(c.levels[3]->progressionType, ProgressionType::Event);
    EXPECT_EQ(c.levels[0]->levelName, "Nível 1 - Primeiros Passos");
    EXPECT_FLOAT_EQ(c.levels[0]->pointZonePass, 0.65f);
    EXPECT_EQ(c.levels[0]->areas[0]->primaryColor, engine::Color::FromHex(0x1E88E5));
    ASSERT_EQ(c.campaigns.size(), 2u);
    EXPECT_NE(c.campaigns[0]->id, c.campaigns[1]->id);
    for (const auto& ev : c.campaigns) {
        EXPECT_FALSE(ev->StartDateText().empty());
        EXPECT_GE(ev->area->stages.size(), 2u);
    }
    EXPECT_EQ(c.cleaningArea->portrait, PortraitType::SmallCircle);
    // Compares the object itself: looking a badge up by name must give the very one the stage
    // holds, not an equal copy.
    EXPECT_EQ(c.FindBadge("selo_caixa"), c.levels[0]->areas[2]->stages[1]->badge);
}

TEST(ContentLoaderTest, RefusalsNameFilePathAndExpectation) {
    // The message is searched for as a part of the error, so a case may leave out the file or stop
    // before the end of the text.
    struct Case {
        const char* name;
        std::function<void(DemoJson&)> change;
        std::string message;
    };
    const std::string L = "content/gamedata/levels.json: ";
    const std::string C = "content/gamedata/campaigns.json: ";
    // The return type has to be written out. Without it the lambda would return a copy of the
    // stage, and the changes would never reach the demo.
    const auto stage0 = [](DemoJson& d) -> json& {
        return d.levels["levels"][0]["areas"][0]["stages"][0];
    };
    // Paths count from zero, so the fourth level is levels[3]. A fault in one field is reported
    // with that field's path, while a rule about several fields together is reported on the object
    // that holds them.
    const Case cases[] = {
        {"missing field", [&](DemoJson& d) { stage0(d).erase("questionsEasy"); },
         L + "levels[0].areas[0].stages[0].questionsEasy: expected a value, but the field is "
             "missing"},
        {"wrong type", [&](DemoJson& d) { stage0(d)["questionsHard"] = "2"; },
         L + "levels[0].areas[0].stages[0].questionsHard: expected a whole number from 0 to 255, "
             "found string \"2\""},
        {"fraction for a count", [&](DemoJson& d) { stage0(d)["questionsHard"] = 1.5; },
         "questionsHard: expected a whole number"},
        {"unknown badge", [&](DemoJson& d) { stage0(d)["badge"] = "selo_inexistente"; },
         L + "levels[0].areas[0].stages[0].badge: expected the assetName of a badge in "
             "badges.json"},
        {"misspelt field", [&](DemoJson& d) { stage0(d)["sequenceId"] = "x"; },
         L + "levels[0].areas[0].stages[0].sequenceId: expected a known field name (stageName, ID, "
             "sequenceID,"},
        {"level without areas", [](DemoJson& d) { d.levels["levels"][1]["areas"] = json::array(); },
         L + "levels[1].areas: expected from 1 to 255 areas, found 0"},
        {"area without stages",
         [](DemoJson& d) { d.levels["levels"][2]["areas"][1]["stages"] = json::array(); },
         L + "levels[2].areas[1].stages: expected from 1 to 255 stages, found 0"},
        {"stage without questions",
         [&](DemoJson& d) {
             // All three counts have to be zero, because a stage may lack any one difficulty. The
             // error therefore names the stage and none of its fields.
             stage0(d)["questionsEasy"] = 0;
             stage0(d)["questionsMedium"] = 0;
             stage0(d)["questionsHard"] = 0;
         },
         L + "levels[0].areas[0].stages[0]: expected at least one question"},
        {"more stages than a byte counts",
         [&](DemoJson& d) {
             auto& stages = d.levels["levels"][0]["areas"][0]["stages"];
             // Copied before the loop, because push_back may move the array's elements and leave a
             // reference to the first one dangling.
             const json first = stages[0];
             // The demo's three stages and 256 more make the 259 in the message. The limit is 255
             // because the save keeps the number of stages in one byte.
             for (int i = 0; i < 256; ++i) {
                 json s = first;
                 // Gives each copy an ID of its own, so that the number of stages is what is wrong
                 // and not a repeated ID.
                 s["ID"] = "extra_" + std::to_string(i);
                 stages.push_back(s);
             }
         },
         L + "levels[0].areas[0].stages: expected from 1 to 255 stages, found 259"},
        {"three levels", [](DemoJson& d) { d.levels["levels"].erase(3); },
         L + "levels: expected from 4 to 4 levels"},
        {"event level type", [](DemoJson& d) { d.levels["levels"][3]["progressionType"] = "None"; },
         L + "levels[3].progressionType: expected \"Event\" for the fourth level"},
        {"bad enum", [](DemoJson& d) { d.levels["levels"][0]["areas"][0]["portrait"] = "Circle"; },
         L + "levels[0].areas[0].portrait: expected one of \"Full\", \"SmallCircle\""},
        {"duplicate area id",
         [](DemoJson& d) { d.levels["levels"][0]["areas"][1]["ID"] = "recepcao"; },
         L + "levels[0].areas[1].ID: expected an area id no other area of this level has"},
        {"non-ASCII id", [&](DemoJson& d) { stage0(d)["ID"] = "recepção_1"; },
         L + "levels[0].areas[0].stages[0].ID: expected a plain ASCII id"},
        {"bad colour",
         [](DemoJson& d) { d.levels["levels"][0]["areas"][0]["primaryColor"] = "#12345"; },
         L + "levels[0].areas[0].primaryColor: expected a colour"},
        {"pass mark above 1", [](DemoJson& d) { d.levels["levels"][0]["pointZonePass"] = 1.5; },
         L + "levels[0].pointZonePass: expected a number from 0 to 1"},
        {"pass mark the last stage would hold",
         [](DemoJson& d) { d.levels["levels"][0]["pointZonePass"] = 0.95; },
         L + "levels[0].pointZonePass: expected a pass mark the stages before the last can hold"},
        {"points all zero",
         [](DemoJson& d) {
             // One difficulty worth nothing would still leave the level some points. Only with all
             // three at zero is the total below 1, and the error names the level.
             for (const char* k :
                  {"questionEasyPoints", "questionMedumPoints", "questionHardPoints"}) {
                 d.levels["levels"][0][k] = 0;
             }
         },
         L + "levels[0]: expected a level worth from 1 to"},
        {"campaign day", [](DemoJson& d) { d.campaigns["campaigns"][0]["startDate"] = "31/02"; },
         C + "campaigns[0].startDate: expected a day \"dd/MM\""},
        {"campaign over the new year",
         [](DemoJson& d) {
             // Both days are placed in the same year when a campaign is set up, so 10 January
             // would come before 20 December and the campaign could never run.
             d.campaigns["campaigns"][1]["startDate"] = "20/12";
             d.campaigns["campaigns"][1]["endDate"] = "10/01";
         },
         C + "campaigns[1].endDate: expected a day after startDate in the same year"},
        {"campaign id twice", [](DemoJson& d) { d.campaigns["campaigns"][1]["id"] = 1; },
         C + "campaigns[1].id: expected a number no other campaign has"},
        {"campaign id above a byte", [](DemoJson& d) { d.campaigns["campaigns"][1]["id"] = 256; },
         C + "campaigns[1].id: expected a whole number from 0 to 255"},
        {"campaign area without stages",
         [](DemoJson& d) { d.campaigns["campaigns"][0]["area"]["stages"] = json::array(); },
         C + "campaigns[0].area.stages: expected from 1 to 255 stages"},
        {"cleaning template", [](DemoJson& d) { d.cleaning["cleaning"].erase("portrait"); },
         "content/gamedata/cleaning.json: cleaning.portrait: expected a value, but the field is "
         "missing"},
        {"badge twice",
         [](DemoJson& d) {
             // Both badges now have the same name, and it is the later one that is refused.
             d.badges["badges"][1]["assetName"] = d.badges["badges"][0]["assetName"];
         },
         "content/gamedata/badges.json: badges[1].assetName: expected an id no other badge has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that changes do not pile up and hide one another.
        DemoJson demo;
        c.change(demo);
        const auto result = demo.Load();
        EXPECT_FALSE(result.ok());
        // The error is printed on failure, which shows whether another rule refused the content
        // first.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(ContentLoaderTest, UnreadableFilesAreRefusedWithTheirName) {
    DemoJson demo;
    // Only the second text, the levels, is cut off in the middle. The other three are valid, so
    // the error has to pick out the right file. The byte where parsing stopped is left out of the
    // comparison.
    auto texts = ContentLoader::Texts{demo.badges.dump(), "{\"levels\": [", demo.campaigns.dump(),
                                      demo.cleaning.dump()};
    const auto broken = ContentLoader::LoadTexts(texts, "content/gamedata");
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.error.find("content/gamedata/levels.json: not valid JSON at byte"),
              std::string::npos)
        << broken.error;

    // None of the four files exists in this folder, and the error names badges.json. The load must
    // return this as a result, as it does for bad content.
    const auto missing = ContentLoader::LoadFolder(DEMO / "no-such-folder");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("badges.json: the file cannot be opened"), std::string::npos);
}
