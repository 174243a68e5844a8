// The platform layer: settings, preferences, atomic files, the data folder, resources, GUIDs,
// reachability, the log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/BoundedJson.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/EchoProbe.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformName.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// Checks the platform helpers against real files, a loopback network probe and captured log lines.
// A test that needs disk makes a TempDir, plants its input there with WriteText, runs the helper,
// and loses the whole folder when the TempDir goes out of scope. The Settings tests share one
// schema and, where ranges matter, one table of bounds. DataFolder and Resources are set through
// static calls, so what one test leaves there is visible to the next one in the same process. A
// LogCapture has to exist before the call whose messages it should hold.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one process apart: process 812 gets nuv-test-812-0, then nuv-test-812-1.
        // The counter is a plain int, so create these objects on one thread only.
        path_ = fs::temp_directory_path() /
                ("nuv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, these calls report file system errors instead of throwing them; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        // Owner rights come back before the removal, because a folder its owner cannot write to
        // cannot be emptied.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller's next line reads it. An existing file is truncated, which lets loops reuse
// one path, and binary mode keeps the bytes unchanged.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Range checks happen only where this table is handed to Load; the tests that leave it out load
// the same schema without ranges.
const std::vector<engine::SettingBounds> kBounds = {{"retries", 0, 10}, {"volume", 0, 1}};
// Defaults are written as text whatever the type, so "3" must read back as the whole number 3. The
// secret has no default at all, and it alone has the flag set that keeps its value out of
// Describe.
const std::vector<engine::SettingDef> kSchema = {
    {"region", "AWS_REGION", engine::SettingType::String, false, "us-east-1", ""},
    {"secretAccessKey", "AWS_SECRET_ACCESS_KEY", engine::SettingType::String, true, std::nullopt,
     ""},
    {"probeAddress", "NUV_PROBE_ADDRESS", engine::SettingType::String, false, "8.8.8.8", ""},
    {"retries", "NUV_RETRIES", engine::SettingType::Integer, false, "3", ""},
    {"volume", "NUV_VOLUME", engine::SettingType::Number, false, "0.5", ""},
    {"fullscreen", "NUV_FULLSCREEN", engine::SettingType::Boolean, false, "false", ""},
};

TEST(Settings, DefaultsThenFileThenEnvironment) {
    TempDir dir;
    const auto file = dir.path() / "nuvquiz.json";
    WriteText(file, R"({"region":"sa-east-1","retries":5,"volume":1,"fullscreen":true})");
    // Key retries is given three times: 3 as the default, 5 in the file, 7 in the environment, and
    // the last must win. The environment comes in as an argument, so variables set on the machine
    // do not disturb the result.
    auto s = engine::Settings::Load(kSchema, file.string(), true,
                                    {{"NUV_RETRIES", "7"}, {"AWS_SECRET_ACCESS_KEY", "s3cr3t"}});
    EXPECT_EQ(s.GetString("region"), "sa-east-1");
    EXPECT_EQ(s.Source("region"), "file");
    EXPECT_EQ(s.GetInt("retries"), 7);
    EXPECT_EQ(s.Source("retries"), "environment");
    // The file holds 1, which JSON reads as an integer; a Number setting has to take it as 1.0.
    EXPECT_DOUBLE_EQ(s.GetNumber("volume"), 1.0);
    EXPECT_TRUE(s.GetBool("fullscreen"));
    EXPECT_EQ(s.GetString("probeAddress"), "8.8.8.8");
    EXPECT_EQ(s.GetString("secretAccessKey"), "s3cr3t");
    // GetString has just returned the secret, so it is loaded; its value must still not show in a
    // line meant for display.
    for (const auto& line : s.Describe()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    }
}

TEST(Settings, BadInputNamesFileKeyAndExpectation) {
    TempDir dir;
    const auto file = dir.path() / "bad.json";
    struct Case {
        std::string content;
        std::string expected;
    };
    // Each row spoils one thing. 18446744073709551615 is the largest unsigned 64-bit value, so it
    // is a whole number that no signed 64-bit integer holds. 1E400 follows the JSON grammar but
    // lies past the largest double, about 1.8e308, and counts as invalid text. The 5000 brackets
    // must be stopped by the depth limit, before the type of retries is even looked at.
    const std::vector<Case> cases = {
        {"{not json", "not valid JSON"},
        {"[1,2]", "expected a JSON object"},
        {R"({"retries":"five"})", "key \"retries\": expected a whole number, found string"},
        {R"({"fullscreen":1})", "key \"fullscreen\": expected true or false, found number"},
        {R"({"retries":11})", "key \"retries\": expected a whole number from 0 to 10, found 11"},
        {R"({"retries":18446744073709551615})",
         "key \"retries\": expected a whole number, found a number out of range"},
        {R"({"volume":-0.25})", "key \"volume\": expected a number from 0.0 to 1.0, found -0.25"},
        {R"({"volume":1E400})", "not valid JSON"},
        {R"({"retries":)" + std::string(5000, '[') + std::string(5000, ']') + "}",
         "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        WriteText(file, c.content);
        try {
            // Reaching the line after this call means nothing was thrown, which is itself the
            // failure.
            engine::Settings::Load(kSchema, file.string(), true, {}, kBounds);
            ADD_FAILURE() << "accepted " << c.content;
        } catch (const engine::SettingsError& e) {
            const std::string what = e.what();
            // The message must carry the path as well as the reason, so a user knows which file to
            // correct.
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
    // A decimal comma must be refused as a whole; reading only the leading 0 would silently turn
    // the volume off.
    EXPECT_THROW(engine::Settings::Load(kSchema, std::nullopt, false, {{"NUV_VOLUME", "0,5"}}),
                 engine::SettingsError);
    try {
        // -1 parses as a whole number, so only the bounds can refuse it.
        engine::Settings::Load(kSchema, std::nullopt, false, {{"NUV_RETRIES", "-1"}}, kBounds);
        ADD_FAILURE() << "accepted NUV_RETRIES=-1";
    } catch (const engine::SettingsError& e) {
        // Compared in full: a value from the environment is reported under its variable name, with
        // the settings key in brackets.
        EXPECT_STREQ(e.what(),
                     "environment variable NUV_RETRIES (retries): expected a whole number from 0 "
                     "to 10, found -1");
    }
    // The third argument decides what a missing file means: with true it is an error.
    EXPECT_THROW(engine::Settings::Load(kSchema, (dir.path() / "none.json").string(), true, {}),
                 engine::SettingsError);
    // With false the same missing file is accepted.
    EXPECT_NO_THROW(
        engine::Settings::Load(kSchema, (dir.path() / "none.json").string(), false, {}));
}

TEST(Preferences, RoundTripThroughFileIncludingNonUtf8Text) {
    TempDir dir;
    const auto file = dir.path() / engine::Preferences::FILE_NAME;
    {
        // The inner block destroys this store before the next one opens, so the values read below
        // can only have come from the file.
        engine::Preferences p(file);
        p.SetInt("USERC", 12345);
        p.SetFloat("lat", -23.5f);
        p.SetString("city", "S\xC3\xA3o Paulo");
        // Byte FF never occurs in UTF-8 and the second byte is a NUL, so a JSON string cannot
        // simply hold this text as it stands. The length 3 is given because the literal would
        // otherwise end at the NUL.
        p.SetString("raw", std::string("\xFF\x00\x01", 3));
        ASSERT_TRUE(p.Save());
    }
    engine::Preferences q(file);
    EXPECT_EQ(q.GetInt("USERC"), 12345);
    EXPECT_FLOAT_EQ(q.GetFloat("lat"), -23.5f);
    EXPECT_EQ(q.GetString("city"), "S\xC3\xA3o Paulo");
    EXPECT_EQ(q.GetString("raw"), std::string("\xFF\x00\x01", 3));
    EXPECT_EQ(q.GetInt("missing", 9), 9);
    EXPECT_EQ(q.GetInt("city", 4), 4);  // another type reads as the fallback
    // Deleting works on the store in memory at once, without a Save.
    q.DeleteKey("USERC");
    EXPECT_FALSE(q.HasKey("USERC"));
}

TEST(Preferences, CorruptOrTruncatedFileGivesWarningAndEmptyStoreThenGoodSave) {
    TempDir dir;
    const auto file = dir.path() / engine::Preferences::FILE_NAME;
    // Numbers an entry cannot hold as they are count as damage too: past int32, past
    // a float, past a double.
    const std::vector<std::string> bads = {
        "{\"USERC\": [\"i\", 12",  "garbage",
        "{\"k\": [\"i\"]}",        "{\"k\": [\"i\", 4294967296]}",
        "{\"k\": [\"f\", 1e300]}", "{\"k\": [\"f\", 1E400]}"};
    // The numeric rows sit just beyond one type each: 4294967296 is 2 to the power 32, past
    // int32's 2147483647, and 1e300 fits a double but not a float, whose largest value is about
    // 3.4e38.
    for (const std::string& bad : bads) {
        WriteText(file, bad);
        // The file is read in the constructor on the next line, so the capture has to be in place
        // first.
        engine::LogCapture log;
        engine::Preferences p(file);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preferences file")) << bad;
        // The first row names USERC before it breaks off; nothing of a half-read entry may remain.
        EXPECT_FALSE(p.HasKey("USERC"));
        p.SetInt("USERC", 1);
        ASSERT_TRUE(p.Save());
        // A fresh object reads the file again, which shows that Save replaced the damaged content.
        EXPECT_EQ(engine::Preferences(file).GetInt("USERC"), 1);
    }
}

TEST(Preferences, AFloatWithoutAJsonFormIsLeftOutAndTheOthersSurvive) {
    TempDir dir;
    const auto file = dir.path() / engine::Preferences::FILE_NAME;
    {
        engine::Preferences p(file);
        // This text only looks like an encoded value; it must come back exactly as it was set.
        p.SetString("save", "b64:FgY=");
        // JSON has no number for infinity or NaN. Writing one anyway would make the file
        // unreadable and lose the other entries with it, so Save drops these two and still
        // succeeds.
        p.SetFloat("lat", std::numeric_limits<float>::infinity());
        p.SetFloat("lon", std::numeric_limits<float>::quiet_NaN());
        p.SetFloat("zoom", 2.5f);
        ASSERT_TRUE(p.Save());
    }
    engine::LogCapture log;
    const engine::Preferences back(file);
    // No warning means the saved file was read as undamaged, unlike the broken ones in the test
    // before.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(back.GetString("save"), "b64:FgY=");
    EXPECT_FALSE(back.HasKey("lat"));
    EXPECT_FALSE(back.HasKey("lon"));
    EXPECT_EQ(back.GetFloat("zoom"), 2.5f);
}

TEST(Preferences, UnwritableFolderKeepsWorkingInMemoryWithOneError) {
    // A file where the folder should be stops even root, which ignores permissions.
    TempDir dir;
    WriteText(dir.path() / "blocker", "x");
    const auto file = dir.path() / "blocker" / engine::Preferences::FILE_NAME;
    engine::LogCapture log;
    engine::Preferences p(file);
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.Save());
    // Both saves fail but only the first is logged, so a game that saves often does not flood the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(p.GetInt("a"), 1);
}

TEST(DataFolder, UnusableFolderIsReportedOnceByName) {
    TempDir dir;
    WriteText(dir.path() / "file", "x");
    // The parent of this path is a regular file, so the folder cannot be created, whatever rights
    // the user has.
    const auto bad = dir.path() / "file" / "data";
    engine::DataFolder::Set(bad);
    engine::LogCapture log;
    EXPECT_FALSE(engine::DataFolder::Ensure());
    EXPECT_FALSE(engine::DataFolder::Ensure());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.string()));
    // Choosing another folder must work after a failure; Ensure then creates the folder, which did
    // not exist yet.
    engine::DataFolder::Set(dir.path() / "good");
    EXPECT_TRUE(engine::DataFolder::Ensure());
    EXPECT_TRUE(fs::is_directory(dir.path() / "good"));
}

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporaries) {
    TempDir dir;
    const auto file = dir.path() / "a.bin";
    // The return value is the text of the problem, and empty text stands for success.
    EXPECT_EQ(engine::WriteFileAtomically(file, "first"), "");
    EXPECT_EQ(engine::WriteFileAtomically(file, "second"), "");
    std::ifstream in(file);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "second");
    // Counts the folder's entries: a.bin alone gives 1, and a temporary file left behind would
    // make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Resources, RegisteredThenFoldersAndUnsafeNamesRefused) {
    TempDir dir;
    // The registry is shared by the whole process, so entries from earlier tests are dropped
    // first.
    engine::Resources::Clear();
    WriteText(dir.path() / "questions", "from-folder");
    engine::Resources::AddSearchFolder(dir.path());
    auto loaded = engine::Resources::Load("questions");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::string(loaded->begin(), loaded->end()), "from-folder");
    engine::Resources::Register("questions", {'x'});
    // Registered bytes come before the search folders: the size is 1, not the 11 of "from-folder".
    EXPECT_EQ(engine::Resources::Load("questions")->size(), 1u);
    // Names that could lead outside the search folders or be cut short: a climb to the parent, an
    // absolute path, a backslash, a NUL in the middle (length 3 keeps it in the string) and an
    // empty name.
    const std::vector<std::string> unsafe = {"../etc/passwd", "/etc/passwd", "a\\b",
                                             std::string("a\0b", 3), ""};
    for (const std::string& bad : unsafe) {
        EXPECT_FALSE(engine::Resources::Load(bad)) << bad;
    }
    EXPECT_FALSE(engine::Resources::Load("absent"));
    // The search folder is deleted when the test ends, so it must not stay registered.
    engine::Resources::Clear();
}

TEST(Network, LoopbackProbeAnswersAndReachabilityCountsLoopbackOnlyForLoopback) {
    EXPECT_TRUE(engine::IsLoopbackAddress("127.0.0.1"));
    EXPECT_TRUE(engine::IsLoopbackAddress("::1"));
    EXPECT_FALSE(engine::IsLoopbackAddress("8.8.8.8"));
    EXPECT_TRUE(engine::NetworkReachable("127.0.0.1"));

    auto probe = engine::EchoProbe::Start("127.0.0.1", 2.0);
    ASSERT_TRUE(nuvtest::WaitUntil([&] { return probe->IsDone(); }, "the loopback probe"));
    EXPECT_TRUE(probe->Answered());
    // Zero is allowed, since a loopback answer can take less than a millisecond.
    EXPECT_GE(probe->RoundTripMs(), 0);

    auto bad = engine::EchoProbe::Start("not-an-address", 1.0);
    // A probe that cannot even start must still become done, or code polling IsDone would wait
    // forever; Answered then tells the failure apart.
    EXPECT_TRUE(nuvtest::WaitUntil([&] { return bad->IsDone(); }, "the probe of a bad address"));
    EXPECT_FALSE(bad->Answered());
}

TEST(PlatformName, IsTheNameThePlatformGoesBy) {
#if defined(__ANDROID__)
    // Android is tested first because its compilers define __linux__ as well.
    EXPECT_EQ(engine::PlatformName(), "Android");
#elif defined(__linux__)
    EXPECT_EQ(engine::PlatformName(), "Linux");
#else
    EXPECT_FALSE(engine::PlatformName().empty());
#endif
}

}  // namespace

TEST(BoundedJson, RefusesTextsPastTheLimitsAndCountsNoBracketInAString) {
    struct Case {
        std::string text;
        std::string problem;  // empty: within the limits
    };
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    // Depth 64 is the last one allowed; with 65 brackets the offending one is at byte 64, counted
    // from zero. Brackets inside a string do not count, and an escaped quote does not end the
    // string.
    const std::vector<Case> cases = {
        {std::string(64, '[') + std::string(64, ']'), ""},
        {deep, "nested deeper than 64 levels (at byte 64)"},
        {R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})",
         ""},
        {R"({"a":"\"[[[["})", ""},
        {std::string(100, ' '), "JSON text of 100 bytes is over the limit of 99 bytes"},
    };
    engine::JsonLimits limits;
    for (const auto& c : cases) {
        // The limit drops to 99 for the row of 100 spaces and stays there, so that row has to
        // remain the last.
        limits.maxBytes = c.text.size() == 100 ? 99 : limits.maxBytes;
        const std::string problem = engine::CheckJsonLimits(c.text, limits);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text.substr(0, 40);
        // Searching for empty text succeeds in any message, so rows without a problem need this
        // exact comparison.
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.text.substr(0, 40);
        }
    }
    // At this depth a recursive parser could use up its stack, so the nesting has to be refused
    // first.
    const std::string veryDeep = std::string(100000, '{') + std::string(100000, '}');
    EXPECT_THROW(engine::ParseJson(veryDeep), engine::JsonError);
    // The same text through the variant that hands back a discarded value instead of throwing.
    EXPECT_TRUE(engine::ParseJsonOrDiscarded(veryDeep).is_discarded());
    try {
        engine::ParseJson("{nope");
        FAIL();
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
    EXPECT_THROW(engine::ParseJson("[1E400]"), engine::JsonError);  // past a double
    EXPECT_EQ(engine::ParseJson(R"({"a":[1]})")["a"][0], 1);
}

TEST(Guid, ParsesPrintsAndKeepsTheMixedEndianLayout) {
    const auto g = engine::Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    const auto raw = g->ToMixedEndian();
    // The first three groups are stored lowest byte first, so 00112233 becomes 33 22 11 00 and
    // 4455 becomes 55 44; the last eight bytes keep their written order.
    const std::uint8_t expected[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                       0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), expected));
    EXPECT_EQ(engine::Guid::FromMixedEndian(raw.data()), *g);
    EXPECT_EQ(engine::Guid::Parse("{00112233-4455-6677-8899-aabbccddeeff}"), g);
    EXPECT_FALSE(engine::Guid::Parse("not-a-guid"));
    // All 32 digits are here but the first two hyphens are not, and their places are fixed.
    EXPECT_FALSE(engine::Guid::Parse("0011223344556677-8899-aabbccddeeff"));
}

TEST(Guid, NewOnesAreRandomVersionFourAndParseBack) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = engine::Guid::NewRandom().ToString();
        // Stops the test on a wrong length, because the next lines index into the text.
        ASSERT_EQ(text.size(), 36u);
        // Position 14 opens the third group (8 digits, hyphen, 4 digits, hyphen) and holds the
        // version. Position 19 opens the fourth, whose top two bits are 1 and 0, leaving only 8,
        // 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(engine::Guid::Parse(text)->ToString(), text);
        seen.insert(text);
    }
    // The set drops duplicates, so a full 200 means no two were equal.
    EXPECT_EQ(seen.size(), 200u);
}
