// The question picture registry: file names, cache paths that never leave the cache, earlier runs'
// pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "webassets/PicturePath.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace AwsApi::Questions;
namespace fs = std::filesystem;

// The name is the text after the last "/" once the query or fragment has been cut off. The
// signature case depends on that order: searching for the slash first would give "def". Percent
// escapes stay undecoded. An address ending in "/" gives an empty name, while one without a slash
// gives no name.
TEST(PictureFileName, TakesTheLastPathSegmentAsWritten) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"https://b.example/q/1/loja%20nova.png", "loja%20nova.png"},
        {"https://b.example/q/pic.jpg?X-Amz-Signature=abc/def", "pic.jpg"},
        {"https://b.example/q/pic.jpg#top", "pic.jpg"},
        {"https://b.example/q/", ""},
        {"https://b.example", "b.example"},  // no path: the text after the last "/"
        {"relative/dir/x.png", "x.png"},
        {"no-slash.png", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quiz::PictureFileName(c.url), c.name) << c.url;
    }
}

// The id and the name must each end up as one path component. Slashes, backslashes and control
// bytes become percent escapes, and so do the dots of a component that is exactly "." or "..".
// Dots inside a longer name, as in "a..b", cannot climb and stay, and an existing "%20" is not
// escaped again. An empty name has no path.
TEST(PictureCachePath, KeepsEveryPathInsideTheCache) {
    const std::string root = "/data/web_assets/";
    struct Case {
        std::string id;
        std::string name;
        std::optional<std::string> path;
    };
    // The id with a zero byte is built with an explicit length, because a plain literal would end
    // at that byte and test only "q".
    const Case cases[] = {
        {"q1", "a.png", "/data/web_assets/q1/a.png"},
        {"q1", "loja%20nova.png", "/data/web_assets/q1/loja%20nova.png"},
        {"..", "a.png", "/data/web_assets/%2E%2E/a.png"},
        {"q1", "..", "/data/web_assets/q1/%2E%2E"},
        {".", "a.png", "/data/web_assets/%2E/a.png"},
        {"../../etc", "passwd", "/data/web_assets/..%2F..%2Fetc/passwd"},
        {"q1", "..\\..\\x.png", "/data/web_assets/q1/..%5C..%5Cx.png"},
        {std::string("q\0x", 3), "a.png", "/data/web_assets/q%00x/a.png"},
        {"q\n1", "a\x1f.png", "/data/web_assets/q%0A1/a%1F.png"},
        {"a..b", "x..png", "/data/web_assets/a..b/x..png"},
        {"q1", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Quiz::PictureCachePath(root, c.id, c.name);
        EXPECT_EQ(got, c.path) << c.id << " / " << c.name;
        if (got) {
            // The comparison is purely textual, so none of these folders has to exist. A first
            // component of ".." would mean that the path climbs out of the root.
            const auto rel = fs::path(*got).lexically_normal().lexically_relative(root);
            EXPECT_NE(*rel.begin(), "..");
        }
    }
}

TEST(PictureCachePath, RandomHostileIdsAndAddressesNeverLeaveTheCache) {
    const std::string root = "/data/web_assets/";
    const char alphabet[] = {'.', '.', '/', '\\', '\0', '\n', '\x7f', '%', 'a', ':', '~', ' '};
    // The fixed seed makes every run produce the same texts, so a failing case can be repeated.
    // The multiplication wraps at 32 bits, and the low eight bits are dropped because they repeat
    // soonest in a generator of this kind.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto randomText = [&](std::size_t max) {
        std::string s;
        // Lengths run from 0 to max inclusive, so empty ids and names occur as well. Names without
        // a path are skipped below.
        const std::size_t n = next() % (max + 1);
        for (std::size_t i = 0; i < n; ++i) {
            s += alphabet[next() % sizeof alphabet];
        }
        return s;
    };
    for (int i = 0; i < 5000; ++i) {
        const std::string id = randomText(8);
        const std::string url = "https://b.example/" + randomText(12);
        const auto name = Quiz::PictureFileName(url);
        if (!name) {
            continue;
        }
        const auto path = Quiz::PictureCachePath(root, id, *name);
        if (!path) {
            continue;
        }
        const fs::path rel = fs::path(*path).lexically_normal().lexically_relative(root);
        // This check has to come first: an empty relative path has no first component to
        // dereference on the next line.
        ASSERT_FALSE(rel.empty()) << *path;
        ASSERT_NE(*rel.begin(), "..") << *path;
        // A raw zero byte would cut the path short wherever it is passed to the system as a C
        // string.
        ASSERT_EQ(path->find('\0'), std::string::npos);
        // The question's folder is exactly one level below the root (none without an id).
        ASSERT_EQ(std::distance(rel.begin(), rel.end()), id.empty() ? 1 : 2) << *path;
    }
}

// Gives each test its own folder, named after the process and the test, so that parallel runs do
// not see each other's pictures. The world owns the component, and assets only points at it.
class Registry : public ::testing::Test {
protected:
    fs::path dir;
    engine::LogCapture logs;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    Quiz::QuizWebAssets* assets = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("nuv-webassets-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of a run that never reached TearDown would otherwise count as pictures already
        // in the cache.
        fs::remove_all(dir);
        assets = &world.CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
        // The path is redirected before a test registers anything. It has to end with a slash,
        // since file paths are formed by appending to it directly.
        assets->path = dir.string() + Quiz::QuizWebAssets::CACHE_FOLDER;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Put(const std::string& relative) {
        // The folder name has to agree with CACHE_FOLDER, otherwise the registry would look
        // somewhere else.
        const fs::path file = dir / "web_assets" / relative;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the caller goes on. One byte is enough, because readiness does not depend on
        // the content being a picture.
        std::ofstream(file) << "x";
        return file;
    }
    static std::shared_ptr<ImageQuestion> Image(std::string id, std::string uri) {
        auto q = std::make_shared<ImageQuestion>();
        q->Id = std::move(id);
        q->ImageUri = std::move(uri);
        return q;
    }
    static std::shared_ptr<CardsQuestion> Cards(std::string id, std::vector<std::string> uris) {
        auto q = std::make_shared<CardsQuestion>();
        q->Id = std::move(id);
        q->Cards.emplace();
        for (auto& u : uris) {
            Card c;
            c.ImageUri = std::move(u);
            q->Cards->push_back(c);
        }
        return q;
    }
};

// Instance moves to the newest component. The data folder is shared by the whole process, so the
// earlier value is put back for the tests that follow.
TEST_F(Registry, IsTheLiveInstanceUnderTheDataFolder) {
    EXPECT_EQ(Quiz::QuizWebAssets::Instance, assets);
    EXPECT_EQ(Quiz::PictureRegistry::Current(), assets);
    const auto previous = engine::DataFolder::Path();
    engine::DataFolder::Set("/tmp/nuv-data");
    auto& second = world.CreateObject("Second").AddComponent<Quiz::QuizWebAssets>();
    EXPECT_EQ(second.path, "/tmp/nuv-data/web_assets/");
    EXPECT_EQ(Quiz::QuizWebAssets::Instance, &second);
    engine::DataFolder::Set(previous);
}

// Nothing assigns the holder here, so its path can only come from CreateList finding the file that
// was put there beforehand.
TEST_F(Registry, PicturesFromAnEarlierRunAreReadyAtOnce) {
    const auto file = Put("q1/a.png");
    auto q = Image("q1", "https://b.example/x/a.png");
    assets->CreateList({q});
    EXPECT_TRUE(assets->QuestionAssetsReady(*q));
    EXPECT_EQ(assets->GetImagePath("https://b.example/x/a.png")->Value(), file.string());
}

// Entries are keyed by address, not by question. The second question shares the entry made for q1,
// so a file under q2 changes nothing, even when the list is created again with q2 alone.
TEST_F(Registry, TheFirstQuestionDecidesTheFolder) {
    auto first = Image("q1", "https://b.example/shared.png");
    auto second = Image("q2", "https://b.example/shared.png");
    assets->CreateList({first, second});
    EXPECT_EQ(assets->LocalPath("q1", "https://b.example/shared.png"),
              assets->path + "q1/shared.png");
    Put("q2/shared.png");
    assets->CreateList({second});
    EXPECT_FALSE(assets->QuestionAssetsReady(*second));  // still registered under q1
}

TEST_F(Registry, UnknownAddressesGetAFreshHolderThatIsNotKept) {
    auto holder = assets->GetImagePath("https://b.example/never.png");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Value(), "");
    // The first holder is still alive, so a new one cannot reuse its memory, and different
    // pointers really mean different objects.
    EXPECT_NE(assets->GetImagePath("https://b.example/never.png"), holder);
    EXPECT_TRUE(assets->imagesDictionary.empty());
}

// Pictures 1 and 3 are on disk and 2 is missing, which is enough to hold the question back.
// Assigning the holder of 2 tells its listeners once and completes the set. A question with an
// empty card list has nothing to wait for.
TEST_F(Registry, CardsAreReadyOnlyWithEveryPicture) {
    auto q = Cards(
        "c1", {"https://b.example/1.png", "https://b.example/2.png", "https://b.example/3.png"});
    Put("c1/1.png");
    Put("c1/3.png");
    assets->CreateList({q});
    EXPECT_FALSE(assets->QuestionAssetsReady(*q));
    const auto file = Put("c1/2.png");
    int told = 0;
    auto holder = assets->GetImagePath("https://b.example/2.png");
    holder->ValueChange += Delegate<std::string>([&](const std::string&) { ++told; });
    holder->Value(file.string());  // the download finished
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(assets->QuestionAssetsReady(*q));
    EXPECT_TRUE(assets->QuestionAssetsReady(*Cards("c2", {})));
}

TEST_F(Registry, OtherKindsAreAlwaysReadyAndExactKindsCount) {
    BooleanQuestion b;
    EXPECT_TRUE(assets->QuestionAssetsReady(b));
    // The kind is matched by exact type, so this subclass counts as ready although its picture is
    // missing. A new subclass with pictures would not be waited for unless it is handled
    // explicitly.
    struct SpecialImage : ImageQuestion {};
    SpecialImage special;
    special.ImageUri = "https://b.example/missing.png";
    EXPECT_TRUE(assets->QuestionAssetsReady(special));
    EXPECT_FALSE(assets->QuestionAssetsReady(*Image("q", "https://b.example/missing.png")));
}

// Two of the four addresses are registered: the one with escaped dots and the one whose name is
// "..". The address ending in a slash has an empty name and is reported with its question id. The
// one without a slash is skipped without a warning, hence a count of 1.
TEST_F(Registry, HostileNamesStayInTheCacheAndUnusableOnesAreNamed) {
    auto evil = Image("../../outside", "https://b.example/%2e%2e/..%5c..%5cx.png");
    auto dots = Image("q3", "https://b.example/a/..");
    auto folder = Image("q4", "https://b.example/a/");
    auto bare = Image("q5", "nothing");
    assets->CreateList({evil, dots, folder, bare});
    ASSERT_EQ(assets->imagesDictionary.size(), 2u);
    for (const auto& [url, holder] : assets->imagesDictionary) {
        // The dictionary holds addresses only, so the id belonging to each has to be worked out
        // again before asking for its path.
        const auto local =
            assets->LocalPath(url == "https://b.example/a/.." ? "q3" : "../../outside", url);
        ASSERT_TRUE(local);
        const auto rel = fs::path(*local).lexically_normal().lexically_relative(assets->path);
        EXPECT_NE(*rel.begin(), "..") << *local;
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Question q4 has a picture address"));
}

}  // namespace
