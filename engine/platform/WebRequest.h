#pragma once
// Web GET requests on libcurl. Each request runs on a worker thread; its outcome
// is handed to the main thread through a MainThreadQueue, so the body, status and
// error are read there once isDone() is true. Progress and response headers can be
// read from any thread while the transfer runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MainThreadQueue;

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        // No usable answer: DNS, connect, TLS, time-out, a cut transfer.
        ConnectionError,
        // The server answered with a status of 400 or more.
        ProtocolError,
        Aborted,
    };

    struct Options {
        double connectTimeoutSeconds = 15;
        // A transfer that moves no byte for this many seconds fails.
        long stallTimeoutSeconds = 30;
        long maxRedirects = 10;
        std::string userAgent = "NuvQuiz/0.1";
    };

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Get(std::string url, Options options);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    // Aborts a transfer still running; its outcome is then never delivered.
    ~WebRequest();

    // Starts the transfer. `onDone` runs on the thread that drains `queue`, after
    // isDone() has become true. The queue must outlive the request or its Abort().
    void Send(MainThreadQueue& queue, std::function<void()> onDone = {});
    void Abort();

    const std::string& url() const;

    // Read on the main thread once the outcome is delivered.
    bool isDone() const;
    Result result() const;
    // The HTTP status; 0 when no answer came.
    long responseCode() const;
    // What failed, in words; empty on success.
    const std::string& error() const;
    const std::string& body() const;
    std::string TakeBody();

    // Any thread, at any time.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    // Headers of the last response received (after redirects); names ignore case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    std::map<std::string, std::string> GetResponseHeaders() const;

    struct State;

private:
    WebRequest(std::string url, Options options);
    std::shared_ptr<State> state_;
};

}  // namespace engine
