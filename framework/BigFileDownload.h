#pragma once
// The big-file mode of FileDownloader: a worker thread speaks HTTP/1.1 over its
// own connection (TLS for https, the certificate checked against the trust store
// and the host name) and streams the body through a 64 KiB buffer into
// name + ".tmp", renamed to the final name when the announced length has arrived.
// The main thread publishes the counters every frame. Any failure - connect, TLS,
// a status outside 2xx, a header block without a usable length or too long, a read
// error or time-out, an early close, a file error - ends the download with Error.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/NetStream.h"
#include "framework/FileDownloader.h"

class BigFileDownload : public engine::Component {
public:
    enum class Protocol : std::int32_t { HTTP = 0, HTTPS = 1 };

    static constexpr std::size_t BUFFER_SIZE = 65536;
    static constexpr std::size_t MAX_HEADER_BYTES = 65536;

    // Time-outs of every big-file download; tests shorten them.
    static double connectTimeoutSeconds;
    static double readTimeoutSeconds;

    Protocol protocol = Protocol::HTTP;
    std::string host;
    std::string uri;
    std::int32_t port = 80;
    std::atomic<std::uint64_t> numberOfBytes{0};
    std::atomic<std::uint64_t> bytesReceived{0};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(BUFFER_SIZE);
    engine::NetStream connection;
    int fileStream = -1;
    std::atomic<bool> httpsReady{false};
    std::atomic<bool> done{false};
    std::atomic<bool> kill{false};
    std::string path;
    std::string finalFileName;
    std::string tempFileName;
    std::shared_ptr<FileDownloader::DownloadInfo> info;
    std::thread thread;

    // Checks the address and starts the worker; false (and the object removed)
    // when the address is not http(s) with a host and a path.
    bool Load(const std::string& url, const std::string& folder, const std::string& fileName,
              std::shared_ptr<FileDownloader::DownloadInfo> record);

    // Header block helpers. The length is the digits after "Content-Length:" and
    // one blank at the start of a header line, any case, as a 64-bit number; a
    // value that does not parse whole is no length.
    static std::optional<std::uint64_t> ParseContentLength(std::string_view headerText);
    // The status of the first line ("HTTP/1.1 200 OK" -> 200); 0 when it is not one.
    static int ParseStatus(std::string_view headerText);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Download();
    // Streams the body; empty text when it is complete, else what went wrong.
    std::string DownloadFile(std::string_view alreadyRead);
    void Fail(std::string why);

    std::atomic<std::int32_t> statusCode_{0};
    std::atomic<bool> lengthKnown_{false};
    std::atomic<bool> failed_{false};
    std::string failure_;  // written before failed_ is set
    bool finished_ = false;
};
