// nuvadmin report: the figures per question, theme, branch and player over a range, the CSV files,
// and the offline HTML page as Chromium draws it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>

#include "AdminRun.h"
#include "engine/render/Image.h"
#include "tools/nuvadmin/Report.h"

namespace nuvadmin {
namespace {

using testing::Admin;
using testing::ReadText;
using testing::ScratchFolder;

// Builds a small set of exported tables in a scratch folder and checks the report made from them
// at three levels: the tallies in memory, the CSV and HTML files the command writes, and the page
// as a browser paints it. SetUp writes the JSON Lines files before each test, with Answer()
// supplying the lines for the answers table. Build() goes straight to the report code, while the
// other tests go through Admin() as a command line would. Expected figures follow from the rows in
// SetUp, so a changed row there means changed numbers in the tests.
constexpr long long DAY = 1797181200;  // 13/12/2026 14:00, Brasília time

// Returns one line of DynamoDB JSON, where each value sits under its type tag and numbers are
// written as strings. Arguments are pasted in without escaping, so they must not hold quotes or
// backslashes. The text in extra goes just before the closing brace and must start with its own
// comma, as in ,"TimeUsed":{"N":"4"}.
std::string Answer(int n, const std::string& question, bool right, const std::string& branch,
                   long long at, const std::string& extra = "") {
    return R"({"Id":{"S":"a)" + std::to_string(n) + R"("},"PlayerId":{"S":"529.982.247-25"},)" +
           R"("QuestionId":{"S":")" + question + R"("},"Branch":{"S":")" + branch +
           R"("},"City":{"S":"Santos"},"State":{"S":"SP"},"Timestamp":{"N":")" +
           std::to_string(at) + R"("},"IsCorrect":{"BOOL":)" + (right ? "true" : "false") + "}" +
           extra + "}\n";
}

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string theme = "dc373310-5dac-53f8-89c2-acd236d31d66";
        scratch.Write("NUV_Themes.jsonl", R"({"Id":{"S":")" + theme +
                                              R"("},"Name":{"S":"Atendimento"}})"
                                              "\n");
        // q1 carries the theme and q2 has none, which gives the report a second theme group.
        scratch.Write("NUV_Questions.Objective.jsonl",
                      R"({"Id":{"S":"q1"},"Theme":{"S":")" + theme +
                          R"("},"Question":{"S":"Q1?"}})"
                          "\n"
                          R"({"Id":{"S":"q2"},"Question":{"S":"Q2?"}})"
                          "\n");
        scratch.Write(
            "NUV_Players.jsonl",
            R"({"Id":{"S":"529.982.247-25"},"Name":{"S":"Ana"},"Branch":{"S":"Centro"},"LastSeen":{"N":")" +
                std::to_string(DAY) +
                R"("}})"
                "\n");
        // For q1 this makes four answers with one right, two of them timed at 4 and 8 seconds, and
        // wrong choices b, b and c. Centro gets answers 1 and 2, Savassi 3, 4 and 5. Answer 6
        // falls on 16/12/2026 and must not reach any tally.
        scratch.Write(
            "NUV_Answers.jsonl",
            Answer(1, "q1", true, "Centro", DAY, R"(,"TimeUsed":{"N":"4"})") +
                Answer(2, "q1", false, "Centro", DAY + 60,
                       R"(,"TimeUsed":{"N":"8"},"ChosenAnswer":{"S":"b"})") +
                Answer(3, "q1", false, "Savassi", DAY + 120, R"(,"ChosenAnswer":{"S":"b"})") +
                Answer(4, "q1", false, "Savassi", DAY + 180, R"(,"ChosenAnswer":{"S":"c"})") +
                Answer(5, "q2", true, "Savassi", DAY + 240) +
                // Outside the range: the day after --to.
                Answer(6, "q2", false, "Savassi", DAY + 3 * 86400));
        // Only ENDED_QUIZ counts as a finished stage; the INIT_QUIZ row is there to show that a
        // start does not.
        scratch.Write(
            "NUV_Activity.jsonl",
            R"({"Id":{"S":"e1"},"PlayerId":{"S":"529.982.247-25"},"Action":{"S":"ENDED_QUIZ"},"Timestamp":{"N":")" +
                std::to_string(DAY) +
                R"("}})"
                "\n"
                R"({"Id":{"S":"e2"},"PlayerId":{"S":"529.982.247-25"},"Action":{"S":"INIT_QUIZ"},"Timestamp":{"N":")" +
                std::to_string(DAY) +
                R"("}})"
                "\n");
        // Two sessions of 90 and 2400 seconds, chosen to land in different histogram groups.
        scratch.Write(
            "NUV_Time.jsonl",
            R"({"Id":{"S":"t1"},"PlayerId":{"S":"529.982.247-25"},"Timespan":{"N":"90"},"Timestamp":{"N":")" +
                std::to_string(DAY) +
                R"("}})"
                "\n"
                R"({"Id":{"S":"t2"},"PlayerId":{"S":"529.982.247-25"},"Timespan":{"N":"2400"},"Timestamp":{"N":")" +
                std::to_string(DAY) +
                R"("}})"
                "\n");
    }

    // The return type needs its namespace, since plain Report inside this class names the fixture.
    // The tables come from the scratch folder, with a null first argument to the source. The range
    // starts at midnight in Brasília and spans three days of 86400 seconds, so it ends as
    // 15/12/2026 begins.
    nuvadmin::Report Build() {
        TableSource source(nullptr, scratch.path());
        // 12/12/2026 to 14/12/2026, both days included.
        return BuildReport(source, {1797044400, 1797044400 + 3 * 86400});
    }

    ScratchFolder scratch;
};

TEST_F(Report, CountsEachGroupInTheRange) {
    const auto report = Build();
    EXPECT_EQ(report.answers, 5);
    EXPECT_EQ(report.right, 2);
    ASSERT_EQ(report.questions.size(), 2u);
    const QuestionTally& q1 = report.questions[0];
    EXPECT_EQ(q1.id, "q1");
    EXPECT_EQ(q1.answers, 4);
    EXPECT_EQ(q1.right, 1);
    EXPECT_EQ(q1.theme, "Atendimento");
    // The mean covers timed answers only: (4 + 8) / 2 = 6.0. Dividing by all four answers would
    // give 3.0.
    EXPECT_DOUBLE_EQ(q1.timeSum / static_cast<double>(q1.timed), 6.0);
    EXPECT_EQ(q1.MostFrequentWrong(), "b");
    ASSERT_EQ(report.branches.size(), 2u);
    EXPECT_EQ(report.branches[0].name, "Centro");
    EXPECT_EQ(report.branches[0].answers, 2);
    EXPECT_EQ(report.branches[1].right, 1);
    ASSERT_EQ(report.themes.size(), 2u);  // q2 has no theme
    ASSERT_EQ(report.players.size(), 1u);
    EXPECT_EQ(report.players[0].stagesDone, 1);
    // 90 + 2400 seconds.
    EXPECT_EQ(report.players[0].secondsPlayed, 2490);
    EXPECT_EQ(report.players[0].answers, 5);
    long long sessions = 0;
    // The total over the groups is 2, so the two checks below account for each session and the
    // other groups are empty.
    for (const auto& [label, count] : report.timeHistogram) {
        sessions += count;
    }
    EXPECT_EQ(sessions, 2);
    EXPECT_EQ(report.timeHistogram[1].second, 1);      // 1-2 min
    EXPECT_EQ(report.timeHistogram.back().second, 1);  // 30+ min
}

TEST_F(Report, WritesTheCsvFilesAndOneSelfContainedPage) {
    const auto r =
        Admin({"report", scratch.path().string(), "--from", "12/12/2026", "--to", "14/12/2026",
               "--csv", (scratch / "out").string(), "--html", (scratch / "report.html").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string questions = ReadText(scratch / "out" / "questions.csv");
    // One right out of four gives 0.250, 6.0 is the mean time and b the most frequent wrong
    // choice. The row ends in CRLF.
    EXPECT_NE(questions.find("q1,Objective,Atendimento,Q1?,4,0.250,6.0,b\r\n"), std::string::npos)
        << questions;
    EXPECT_NE(
        ReadText(scratch / "out" / "players.csv").find("529.982.247-25,Ana,Centro,13/12/2026"),
        std::string::npos);
    const std::string html = ReadText(scratch / "report.html");
    // With no script, src or href, the page pulls in nothing through them and can be opened
    // offline.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    for (const char* colour : {THEME_BAR_COLOUR, BRANCH_BAR_COLOUR, HISTOGRAM_BAR_COLOUR}) {
        EXPECT_NE(html.find(std::string("fill=\"") + colour + "\""), std::string::npos) << colour;
    }
    // A range that ends before it starts is a usage error, and so is a date not written as
    // day/month/year, tried next.
    EXPECT_EQ(Admin({"report", scratch.path().string(), "--from", "14/12/2026", "--to",
                     "12/12/2026", "--html", "x.html"})
                  .code,
              EXIT_USAGE);
    EXPECT_EQ(Admin({"report", scratch.path().string(), "--from", "2026-12-12", "--to",
                     "14/12/2026", "--html", "x.html"})
                  .code,
              EXIT_USAGE);
}

// Compares a packed pixel, red in its lowest byte, with a colour written like "#102030". The first
// character is skipped and the rest read as hex, giving red 16, green 32 and blue 48. Each channel
// may differ by up to 7, and the pixel's top byte is ignored.
bool Near(std::uint32_t pixel, const char* hex) {
    const unsigned long rgb = std::strtoul(hex + 1, nullptr, 16);
    const int r = static_cast<int>(pixel & 0xff);
    const int g = static_cast<int>((pixel >> 8) & 0xff);
    const int b = static_cast<int>((pixel >> 16) & 0xff);
    return std::abs(r - static_cast<int>((rgb >> 16) & 0xff)) < 8 &&
           std::abs(g - static_cast<int>((rgb >> 8) & 0xff)) < 8 &&
           std::abs(b - static_cast<int>(rgb & 0xff)) < 8;
}

TEST_F(Report, ChromiumDrawsTheBarsInTheirColours) {
    const char* found = nullptr;
    // When both paths exist the later one is used.
    for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (std::filesystem::exists(name)) {
            found = name;
        }
    }
    if (!found) {
        GTEST_SKIP() << "Chromium is not installed (Debian chromium)";
    }
    ASSERT_EQ(Admin({"report", scratch.path().string(), "--from", "12/12/2026", "--to",
                     "14/12/2026", "--html", (scratch / "report.html").string()})
                  .code,
              0);
    // The screenshot and the browser profile both live in the scratch folder, so the run does not
    // touch a user's own profile.
    const auto shot = scratch / "shot.png";
    // Bounded, so a browser that hangs here skips the test instead of stalling the run.
    const std::string command =
        "timeout 120 " + std::string(found) +
        " --headless --no-sandbox --disable-gpu --hide-scrollbars"
        " --user-data-dir=" +
        (scratch / "profile").string() + " --window-size=900,1000 --screenshot=" + shot.string() +
        " file://" + (scratch / "report.html").string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A timeout or a failed start gives a non-zero status. The file is checked as well, because a
    // browser can exit with 0 and leave no picture.
    if (status != 0 || !std::filesystem::exists(shot)) {
        GTEST_SKIP() << "Chromium could not start here (status " << status << ")";
    }
    engine::render::Image image;
    ASSERT_TRUE(engine::render::LoadImageFile(shot.string(), image));
    for (const char* colour : {THEME_BAR_COLOUR, BRANCH_BAR_COLOUR, HISTOGRAM_BAR_COLOUR}) {
        const auto pixels = std::count_if(image.pixels.begin(), image.pixels.end(),
                                          [&](std::uint32_t p) { return Near(p, colour); });
        // More than 500 matching pixels are asked for, so a few stray ones cannot stand in for a
        // bar.
        EXPECT_GT(pixels, 500) << colour << " bars are missing from the drawn page";
    }
}

}  // namespace
}  // namespace nuvadmin
