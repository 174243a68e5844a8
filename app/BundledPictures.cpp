/*
 * Fills the picture cache from a local folder, so that a question's pictures are found where a
 * download would have left them. SeedPictureCache reads two JSON-lines tables and takes from each
 * record its id and the picture names on the question and on its cards. Each name goes through
 * Copy, which works out the cache path, skips what is already there and adds to the shared result.
 * Failures are logged and never thrown from a copy.
 */
#include "app/BundledPictures.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/BoundedJson.h"
#include "engine/platform/Log.h"
#include "webassets/PicturePath.h"

namespace app {

namespace {

// The S value of a DynamoDB JSON attribute, or empty.
std::string Text(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_object()) {
        return {};
    }
    auto s = it->find("S");
    // {"S": "a.png"} gives a.png, while {"N": "5"} gives an empty string, which Copy treats as no
    // picture.
    return s != it->end() && s->is_string() ? s->get<std::string>() : std::string();
}

// Only a fresh copy raises `copied` and only an absent source raises `missing`; a skipped name, a
// file already cached and a failed copy raise neither.
void Copy(const std::filesystem::path& picturesFolder, const std::string& cacheRoot,
          const std::string& link, const std::string& id, const std::string& name,
          BundledPicturesResult& result) {
    if (id.empty() || name.empty()) {
        return;
    }
    // Joined without a separator, so the slash between address and name has to come at the end of
    // `link`.
    const auto fileName = Quiz::PictureFileName(link + name);
    if (!fileName) {
        return;
    }
    const auto target = Quiz::PictureCachePath(cacheRoot, id, *fileName);
    // Only plain file names are bundled; anything with a folder part is left alone.
    const std::filesystem::path source = picturesFolder / std::filesystem::path(name).filename();
    // "b.png" equals its own file name and passes; "a/b.png" is cut to "b.png", differs and is
    // skipped.
    if (!target || std::filesystem::path(name).filename() != std::filesystem::path(name)) {
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(*target, ec)) {
        return;
    }
    if (!std::filesystem::is_regular_file(source, ec)) {
        ++result.missing;
        return;
    }
    // The result of the call is not used, because it is also false when the folder already exists;
    // only `ec` tells a failure.
    std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), ec);
    // Copied beside the target and renamed, so a cut-short copy never looks complete.
    const std::filesystem::path partial = *target + ".part";
    if (!ec && std::filesystem::copy_file(source, partial,
                                          std::filesystem::copy_options::overwrite_existing, ec)) {
        std::filesystem::rename(partial, *target, ec);
    }
    // One test covers creating the folder, copying and renaming, since a failure in an earlier
    // step keeps the later ones from running.
    if (ec) {
        engine::Log::Warning("cannot copy the picture " + source.string() +
                             " into the cache: " + ec.message());
        // Reuses `ec`, so the message above has to be built first.
        std::filesystem::remove(partial, ec);
        return;
    }
    ++result.copied;
}

}  // namespace

BundledPicturesResult SeedPictureCache(const std::filesystem::path& tablesFolder,
                                       const std::filesystem::path& picturesFolder,
                                       const std::string& cacheRoot, const std::string& link) {
    BundledPicturesResult result;
    for (const char* table : {"NUV_Questions.Image.jsonl", "NUV_Questions.Cards.jsonl"}) {
        std::ifstream in(tablesFolder / table);
        std::string line;
        // A table file that cannot be opened fails the first read, so the loop is passed over.
        while (std::getline(in, line)) {
            const auto item = engine::ParseJsonOrDiscarded(line);
            if (!item.is_object()) {
                continue;  // the import has already said what is wrong with the file
            }
            const std::string id = Text(item, "Id");
            Copy(picturesFolder, cacheRoot, link, id, Text(item, "ImageUri"), result);
            auto cards = item.find("Cards");
            // "L" is checked before it is indexed, because indexing a const JSON object with an
            // absent key is undefined.
            if (cards == item.end() || !cards->is_object() || !cards->contains("L") ||
                !(*cards)["L"].is_array()) {
                continue;
            }
            for (const auto& card : (*cards)["L"]) {
                if (card.is_object() && card.contains("M") && card["M"].is_object()) {
                    // A card's picture is cached under the id of its question.
                    Copy(picturesFolder, cacheRoot, link, id, Text(card["M"], "ImageUri"), result);
                }
            }
        }
    }
    if (result.missing > 0) {
        engine::Log::Warning(std::to_string(result.missing) +
                             " pictures of the demo questions are not in " +
                             picturesFolder.string());
    }
    return result;
}

}  // namespace app
