/*
 * Keeps one shared holder per picture address, whose value is the local file path, or empty while
 * the file is absent. CreateList only registers addresses and checks the disk; Preload registers
 * the new ones too, then starts downloads for those whose holder is still empty. A successful
 * download writes its path into that same holder, so code that got it from GetImagePath sees the
 * change, and the readiness checks read the same holders. An address must be registered before its
 * holder is requested, or the caller gets one that no download fills.
 */
#include "webassets/QuizWebAssets.h"

#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "webassets/PicturePath.h"

namespace Quiz {

using AwsApi::Questions::BasicQuestion;
using AwsApi::Questions::CardsQuestion;
using AwsApi::Questions::ImageQuestion;

// The newest instance takes over both Instance and the current registry. CACHE_FOLDER ends in a
// slash, so StartDownload can append a folder name to path directly.
QuizWebAssets::QuizWebAssets() : path(engine::DataFolder::Path().string() + CACHE_FOLDER) {
    Instance = this;
    PictureRegistry::SetCurrent(this);
}

QuizWebAssets::~QuizWebAssets() {
    // A newer instance may already have replaced the pointer; destroying the older one must leave
    // that in place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void QuizWebAssets::CreateList(const std::vector<AwsApi::Questions::QuestionPtr>& questions) {
    for (const auto& question : questions) {
        if (!question) {
            continue;
        }
        const BasicQuestion& record = *question;
        const std::string id = record.IdText();
        // typeid matches the exact type only, so a class derived from ImageQuestion would be
        // passed over here.
        if (typeid(record) == typeid(ImageQuestion)) {
            const auto& image = static_cast<const ImageQuestion&>(record);
            if (image.ImageUri) {
                SetupImageInDictionary(id, *image.ImageUri);
            }
        } else if (typeid(record) == typeid(CardsQuestion)) {
            const auto& cards = static_cast<const CardsQuestion&>(record);
            if (cards.Cards) {
                for (const auto& card : *cards.Cards) {
                    if (card.ImageUri) {
                        SetupImageInDictionary(id, *card.ImageUri);
                    }
                }
            }
        }
    }
}

QuizWebAssets::ImageDownloader::ImageDownloader(const std::string& filePath,
                                                const std::string& imageUrl,
                                                std::shared_ptr<ImagePathHolder> holder)
    : imagePath(std::move(holder)), url(imageUrl) {
    // StartDownload passes a folder as filePath; the path of the file itself is read from info
    // once the download succeeds.
    info = FileDownloader::Download(imageUrl, std::string(), filePath, false);
    if (!info) {
        finished = true;
        return;
    }
    // The delegate keeps this object's address, so the object must not move while subscribed. The
    // list holds it by unique_ptr, and its growth moves only the pointers.
    responseWait_.Add(
        info->response.ValueChange,
        Delegate<FileDownloader::DownloadInfo::Response>::Bind<&ImageDownloader::OnResponse>(this));
    // A refused address ends before anyone could listen.
    OnResponse(info->response.Value());
}

void QuizWebAssets::ImageDownloader::OnResponse(FileDownloader::DownloadInfo::Response response) {
    using Response = FileDownloader::DownloadInfo::Response;
    // The constructor's direct call and the subscription can both report the same ending; only the
    // first one counts.
    if (finished) {
        return;
    }
    if (response == Response::Sucess) {
        finished = true;
        imagePath->Value(info->filePath);
    } else if (response == Response::Error) {
        // The holder stays empty; a later Preload tries again.
        finished = true;
    }
}

void QuizWebAssets::StartDownload(const std::string& id, const std::string& address) {
    // Ended downloads stay listed until the next start removes them. Without this, a failed one
    // would match its address in the loop below and block the retry.
    std::erase_if(downloads, [](const auto& d) { return d->finished; });
    for (const auto& d : downloads) {
        if (d->url == address) {
            return;  // already on its way to the same holder
        }
    }
    // The address must already be registered, which Preload ensures; at() throws for an unknown
    // one.
    auto holder = imagesDictionary.at(address);
    const std::string folder = path + SafePathSegment(id) + "/";
    downloads.push_back(std::make_unique<ImageDownloader>(folder, address, holder));
}

void QuizWebAssets::Preload(const std::vector<AwsApi::Questions::QuestionPtr>& questions) {
    auto one = [this](const std::string& id, const std::optional<std::string>& address) {
        if (!address || address->empty()) {
            return;
        }
        auto it = imagesDictionary.find(*address);
        if (it == imagesDictionary.end()) {
            SetupImageInDictionary(id, *address);
            it = imagesDictionary.find(*address);
            if (it == imagesDictionary.end()) {
                return;  // not a usable address; SetupImageInDictionary said why
            }
        }
        // Two cards may share an address: while the first card's download runs, the holder is
        // still empty, so the second also reaches StartDownload, which returns on finding the
        // address listed.
        if (!it->second || it->second->Value().empty()) {
            StartDownload(id, *address);
        }
    };
    for (const auto& question : questions) {
        if (!question) {
            continue;
        }
        const std::string id = question->IdText();
        const auto& asked = *question;  // typeid of a plain reference: no side effects
        if (typeid(asked) == typeid(ImageQuestion)) {
            one(id, static_cast<const ImageQuestion&>(*question).ImageUri);
        } else if (typeid(asked) == typeid(CardsQuestion)) {
            const auto& cards = static_cast<const CardsQuestion&>(*question);
            if (cards.Cards) {
                for (const auto& card : *cards.Cards) {
                    one(id, card.ImageUri);
                }
            }
        }
    }
}

std::optional<std::string> QuizWebAssets::LocalPath(const std::string& id,
                                                    const std::string& imageUrl) const {
    const auto name = PictureFileName(imageUrl);
    if (!name) {
        return std::nullopt;
    }
    return PictureCachePath(path, id, *name);
}

void QuizWebAssets::SetupImageInDictionary(const std::string& id, const std::string& imageUrl) {
    // A repeated address keeps its first holder, so existing subscribers stay connected. An
    // address without a slash is ignored with no warning.
    if (imagesDictionary.count(imageUrl) != 0 || imageUrl.find('/') == std::string::npos) {
        return;
    }
    const auto local = LocalPath(id, imageUrl);
    if (!local) {
        engine::Log::Warning("Question " + id +
                             " has a picture address without a usable file name: " + imageUrl);
        return;
    }
    std::error_code ec;
    // With the error code, a failed disk check yields false instead of throwing, and the picture
    // counts as absent.
    const bool present = std::filesystem::is_regular_file(*local, ec);
    imagesDictionary.emplace(imageUrl,
                             std::make_shared<ImagePathHolder>(present ? *local : std::string()));
}

std::shared_ptr<ImagePathHolder> QuizWebAssets::GetImagePath(const std::string& url) {
    auto it = imagesDictionary.find(url);
    if (it != imagesDictionary.end()) {
        return it->second;
    }
    // This holder is not put in the dictionary, so a later download of the address will not reach
    // it.
    return std::make_shared<ImagePathHolder>();
}

bool QuizWebAssets::Ready(const std::optional<std::string>& url) const {
    if (!url) {
        return false;
    }
    auto it = imagesDictionary.find(*url);
    // Judged by the holder, not the disk: a file deleted after registration still counts as ready.
    return it != imagesDictionary.end() && it->second && !it->second->Value().empty();
}

bool QuizWebAssets::QuestionAssetsReady(const BasicQuestion& question) const {
    if (typeid(question) == typeid(ImageQuestion)) {
        return Ready(static_cast<const ImageQuestion&>(question).ImageUri);
    }
    if (typeid(question) == typeid(CardsQuestion)) {
        const auto& cards = static_cast<const CardsQuestion&>(question);
        if (!cards.Cards) {
            return true;
        }
        // One unfilled picture decides the result: with three cards and two paths present, the
        // answer is false.
        for (const auto& card : *cards.Cards) {
            if (!Ready(card.ImageUri)) {
                return false;
            }
        }
        return true;
    }
    return true;
}

}  // namespace Quiz
