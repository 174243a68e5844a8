#pragma once
// The registry of question pictures on the device: for every picture address its
// local path in the cache and whether the file is there yet. Presenters subscribe
// to a holder to load the picture the moment its download completes.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "framework/FileDownloader.h"
#include "framework/Subscriptions.h"
#include "quiz/PictureRegistry.h"
#include "quiz/Questions.h"

namespace Quiz {

class QuizWebAssets : public engine::Component, public PictureRegistry {
public:
    static constexpr const char* CACHE_FOLDER = "/web_assets/";

    std::unordered_map<std::string, std::shared_ptr<ImagePathHolder>> imagesDictionary;
    std::string path;
    static inline QuizWebAssets* Instance = nullptr;

    QuizWebAssets();
    ~QuizWebAssets() override;

    void CreateList(const std::vector<AwsApi::Questions::QuestionPtr>& questions) override;
    void Preload(const std::vector<AwsApi::Questions::QuestionPtr>& questions) override;
    std::shared_ptr<ImagePathHolder> GetImagePath(const std::string& url) override;
    bool QuestionAssetsReady(const AwsApi::Questions::BasicQuestion& question) const override;
    // Registers one address; the downloads use it too. The first question to
    // register an address decides its folder.
    void SetupImageInDictionary(const std::string& id, const std::string& imageUrl);
    // Where the picture of question `id` at `imageUrl` is kept; nothing when the
    // address has no file name or would lead outside the cache.
    std::optional<std::string> LocalPath(const std::string& id, const std::string& imageUrl) const;

    // One picture download bound to the holder it fills on success.
    class ImageDownloader {
    public:
        ImageDownloader(const std::string& filePath, const std::string& imageUrl,
                        std::shared_ptr<ImagePathHolder> imagePath);
        ImageDownloader(const ImageDownloader&) = delete;
        ImageDownloader& operator=(const ImageDownloader&) = delete;

        std::shared_ptr<ImagePathHolder> imagePath;
        std::shared_ptr<FileDownloader::DownloadInfo> info;
        std::string url;
        bool finished = false;

        void OnResponse(FileDownloader::DownloadInfo::Response response);

    private:
        // Not a component's: it lasts as long as the download it listens to.
        Subscriptions responseWait_;
    };
    // Downloads started by Preload that have not ended yet.
    std::vector<std::unique_ptr<ImageDownloader>> downloads;

private:
    void StartDownload(const std::string& id, const std::string& address);
    bool Ready(const std::optional<std::string>& url) const;
};

}  // namespace Quiz
