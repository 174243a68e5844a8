#pragma once
// Downloads one file from a web address into a local file and publishes progress
// and outcome in a DownloadInfo of observable values. Download() returns the
// record at once; each download runs in its own short-lived scene object that
// removes itself when it has ended. The normal mode fetches the body into memory
// with the engine's web requests and writes it on a worker; the big-file mode
// (BigFileDownload) streams it to disk over its own connection.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/WebRequest.h"
#include "framework/ValueChangeGeneric.h"

class FileDownloader : public engine::Component {
public:
    class DownloadInfo {
    public:
        enum class Response : std::int32_t { Starting = 0, Downloading = 1, Sucess = 2, Error = 3 };

        ValueChangeGeneric<float> progress{0.0f};
        ValueChangeGeneric<std::uint64_t> totalBytes{0};
        ValueChangeGeneric<std::uint64_t> downlaodedBytes{0};
        ValueChangeGeneric<std::int64_t> responseCode{-1};
        ValueChangeGeneric<Response> response{Response::Starting};
        std::string filePath;
        std::string url;
    };

    static constexpr float UPDATE_RATE = 0.5f;
    static constexpr float FIRST_UPDATE_DELAY = 0.1f;
    static constexpr const char* UPDATE_FUNCTION_NAME = "UpdateResponse";

    // Starts a download; an empty fileName is taken from the address, an empty path
    // is the persistent data folder. A second call for an address that is still
    // downloading joins it: the same record comes back and nothing new starts.
    static std::shared_ptr<DownloadInfo> Download(const std::string& url,
                                                  const std::string& fileName,
                                                  const std::string& path, bool bigFile);

    // Outside text never reaches the disk unchecked: an address must be http(s)
    // without control characters, blanks, backslashes or "." / ".." segments; a
    // file name one plain segment; a folder free of controls and "..".
    static bool IsSafeAddress(std::string_view url);
    static bool IsSafeFileName(std::string_view name);
    static bool IsSafeFolder(std::string_view folder);
    // The last segment of the address's path as written; else the text after the
    // last "/" of the whole address; nothing when there is no "/" at all.
    static std::string FileNameFromAddress(std::string_view url);

    // Web request settings of the normal mode (time-outs); tests shorten them.
    static engine::WebRequest::Options& RequestOptions();

    std::unique_ptr<engine::WebRequest> request;
    std::shared_ptr<DownloadInfo> info;
    std::string bytes;  // the body waiting to be written
    std::string path;

    engine::Routine Load(std::string url, std::string filePath);
    void UpdateResponse();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class BigFileDownload;

    void WriteFile();
    void Finish(DownloadInfo::Response outcome);
    // Downloads running now, by address, so that two callers share one.
    static std::shared_ptr<DownloadInfo> Running(const std::string& url);
    static void Track(const std::shared_ptr<DownloadInfo>& info);
    static void Forget(const DownloadInfo& info);

    std::atomic<bool> bytesPending_{false};
    std::string writeError_;
    std::thread writer_;
};
