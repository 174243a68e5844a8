// e2e_seed_pictures: puts the demo questions' pictures into a data folder's picture
// cache, as a device that has downloaded them before would have them.
//   e2e_seed_pictures DATA_FOLDER PICTURE_BASE_ADDRESS TABLES_FOLDER PICTURES_FOLDER
// The address must be the one the game runs with: the cache paths derive from it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/BundledPictures.h"
#include "webassets/QuizWebAssets.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: e2e_seed_pictures DATA_FOLDER PICTURE_BASE_ADDRESS TABLES_FOLDER "
                     "PICTURES_FOLDER\n");
        return 2;
    }
    const std::string cache =
        std::filesystem::path(argv[1]).string() + Quiz::QuizWebAssets::CACHE_FOLDER;
    const auto seeded = app::SeedPictureCache(argv[3], argv[4], cache, argv[2]);
    std::printf("seeded %d pictures (%d missing) into %s\n", seeded.copied, seeded.missing,
                cache.c_str());
    return seeded.missing == 0 && seeded.copied > 0 ? 0 : 1;
}
