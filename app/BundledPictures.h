#pragma once
// The demo questions' pictures ship with the game. With the embedded store there
// is no bucket to download them from, so they are copied into the picture cache
// where the downloads would have put them.
#include <filesystem>
#include <string>

namespace app {

struct BundledPicturesResult {
    int copied = 0;
    int missing = 0;  // named by a question but not in the pictures folder
};

// Reads the picture fields of the demo question tables (`tablesFolder`) and copies
// each named file from `picturesFolder` to the cache path of its question under
// `cacheRoot`, as the address `link` + name. Files already there are kept.
BundledPicturesResult SeedPictureCache(const std::filesystem::path& tablesFolder,
                                       const std::filesystem::path& picturesFolder,
                                       const std::string& cacheRoot, const std::string& link);

}  // namespace app
