// The picture cache: one picture per file while in use, pictures let go kept up to
// the byte budget (the longest unused evicted first), and read again after that.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"

namespace {

using engine::render::Image;
using engine::render::PictureCache;

struct Files {
    std::filesystem::path folder;
    Files() {
        folder = std::filesystem::temp_directory_path() /
                 ("nuv-picture-cache-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~Files() { std::filesystem::remove_all(folder); }
    // A 4 × 4 picture: 64 bytes decoded.
    std::string Make(const std::string& name) const {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(engine::render::SavePng(Image(4, 4, 0xFF336699u), path));
        return path;
    }
};

constexpr std::size_t ONE = 4 * 4 * 4;

TEST(PictureCache, OneFileShownTwiceIsOnePicture) {
    Files f;
    const std::string a = f.Make("a.png");
    PictureCache cache(0);
    auto first = cache.Get(a);
    auto second = cache.Get(a);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.reads(), 1u);
    EXPECT_EQ(first->width(), 4);
    // Handed back while the other still shows it: nothing is kept, it is still in use.
    cache.Release(std::move(first));
    EXPECT_EQ(cache.keptCount(), 0u);
    EXPECT_EQ(cache.Get(a), second);
    EXPECT_EQ(cache.reads(), 1u);
}

TEST(PictureCache, WithNoBudgetAPictureLetGoIsReadAgain) {
    Files f;
    const std::string a = f.Make("a.png");
    PictureCache cache(0);
    cache.Release(cache.Get(a));
    EXPECT_EQ(cache.keptBytes(), 0u);
    EXPECT_NE(cache.Get(a), nullptr);
    EXPECT_EQ(cache.reads(), 2u);
}

TEST(PictureCache, PicturesLetGoAreKeptWithinTheBudgetAndTheOldestGoFirst) {
    Files f;
    const std::string a = f.Make("a.png"), b = f.Make("b.png"), c = f.Make("c.png");
    PictureCache cache(2 * ONE);
    auto pa = cache.Get(a), pb = cache.Get(b), pc = cache.Get(c);
    const auto* keptB = pb.get();
    const auto* keptC = pc.get();
    cache.Release(std::move(pa));
    cache.Release(std::move(pb));
    cache.Release(std::move(pc));
    EXPECT_EQ(cache.keptCount(), 2u) << "the first let go is evicted by the third";
    EXPECT_EQ(cache.keptBytes(), 2 * ONE);
    EXPECT_EQ(cache.reads(), 3u);
    // Back on the screen: the kept ones come back as they were, the evicted one is read.
    EXPECT_EQ(cache.Get(c).get(), keptC);
    EXPECT_EQ(cache.Get(b).get(), keptB);
    EXPECT_EQ(cache.reads(), 3u);
    EXPECT_EQ(cache.keptBytes(), 0u) << "in use again, no longer counted as kept";
    auto again = cache.Get(a);
    EXPECT_EQ(cache.reads(), 4u);
    // A smaller budget evicts at once; a picture over the budget is never kept.
    cache.SetBudget(ONE);
    cache.Release(std::move(again));
    EXPECT_EQ(cache.keptCount(), 1u);
    cache.SetBudget(ONE - 1);
    EXPECT_EQ(cache.keptCount(), 0u);
    cache.Release(cache.Get(b));
    EXPECT_EQ(cache.keptCount(), 0u);
}

TEST(PictureCache, AKeptPictureKeepsItsTextureSoItIsNotDecodedAgain) {
    Files f;
    const std::string a = f.Make("a.png");
    PictureCache cache(ONE);
    auto renderer = engine::render::CreateHeadlessRenderer(8, 8);
    auto p = cache.Get(a);
    auto* texture = p->GetTexture(*renderer);
    ASSERT_NE(texture, nullptr);
    cache.Release(std::move(p));
    auto back = cache.Get(a);
    EXPECT_EQ(back->GetTexture(*renderer), texture);
    EXPECT_FALSE(back->placeholder());
}

}  // namespace
