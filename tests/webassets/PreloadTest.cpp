// The picture preload: nothing to fetch, one download per address, unusable addresses refused.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "tests/support/PipelineRig.h"
#include "webassets/QuizWebAssets.h"

using namespace pipelinetest;

namespace {

class Preload : public testing::Test {
protected:
    ScratchData data;
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    Quiz::QuizWebAssets* assets = nullptr;
    // The world is made current before the component is added, so the component finds it from the
    // start.
    Preload() {
        engine::World::SetCurrent(&world);
        assets = &world.CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    }
    // Runs before the members are destroyed, so the current world never points to one that is
    // gone.
    ~Preload() override { engine::World::SetCurrent(nullptr); }
};

}  // namespace

TEST_F(Preload, NothingToFetchStartsNothing) {
    auto boolean = Make("b", 1, "Easy");
    auto image = Make<ImageQuestion>("q-img-1", 1, "Easy");
    image->ImageUri = "http://127.0.0.1:9/nuv-data/a.png";
    const auto local = assets->LocalPath("q-img-1", *image->ImageUri);
    ASSERT_TRUE(local);
    std::filesystem::create_directories(std::filesystem::path(*local).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before CreateList looks. Three letters are enough: the file has to exist, not to be a real
    // picture.
    std::ofstream(*local) << "png";
    assets->CreateList({boolean, image});
    // Makes sure the picture counts as present; otherwise an empty download list below could have
    // some other cause.
    ASSERT_TRUE(assets->QuestionAssetsReady(*image));
    assets->Preload({boolean, image});
    EXPECT_TRUE(assets->downloads.empty());
    assets->Preload({boolean});
    EXPECT_TRUE(assets->downloads.empty());
}

TEST_F(Preload, OneDownloadPerAddressSharedHolder) {
    auto first = Make<ImageQuestion>("q1", 1, "Easy");
    auto second = Make<ImageQuestion>("q2", 1, "Easy");
    first->ImageUri = second->ImageUri = "http://127.0.0.1:9/nuv-data/same.png";
    assets->Preload({first, second});
    // The address is repeated within one call and again in a second one, so the count of 1 covers
    // both ways of asking twice.
    assets->Preload({first});
    EXPECT_EQ(assets->downloads.size(), 1u);
    EXPECT_EQ(assets->GetImagePath(*first->ImageUri), assets->GetImagePath(*second->ImageUri));
    // No frame has run since the download was listed, so the shared picture isn't there yet for
    // the second question either.
    EXPECT_FALSE(assets->QuestionAssetsReady(*second));
}

TEST_F(Preload, UnusableAddressesAreRefusedBeforeAnyFile) {
    auto bare = Make<ImageQuestion>("q1", 1, "Easy");
    // One address has no slash to take a file name after, and the other ends in "..", which names
    // a folder. The second question's ID also begins with "../", so used as a folder name it would
    // lead out of its parent.
    bare->ImageUri = "no-slash.png";
    auto dots = Make<CardsQuestion>("../escape", 1, "Easy");
    dots->Cards = std::vector<Card>{{"http://127.0.0.1:9/nuv-data/..", true}};
    assets->Preload({bare, dots});
    // Both outcomes pass: no entry at all, or an entry that is already finished without a frame
    // having been stepped.
    for (const auto& d : assets->downloads) {
        EXPECT_TRUE(d->finished);  // refused at once, nothing written
    }
    std::error_code ec;
    // The form taking an error code reports a failed lookup as false instead of throwing.
    EXPECT_FALSE(std::filesystem::exists(data.folder / "escape", ec));
}
