/*
 * Runs each GET as a blocking libcurl transfer on a detached thread and hands the outcome to the
 * main thread through a queue. The request and its worker share one State, which lives until the
 * last of them lets go. Send stores the queue and starts the worker; Run fills in the outcome and
 * posts a closure that sets `done`, and until then the outcome accessors give empty or interim
 * answers. Abort raises a flag that the curl callbacks poll and clears the queue pointer under the
 * mutex, so the worker posts nothing afterwards.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/TlsTrust.h"

namespace engine {

struct WebRequest::State {
    std::string url;
    Options options;
    std::string caFile;  // read when sent, so the worker touches no shared setting

    std::atomic<bool> abort{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
    std::atomic<bool> finished{false};

    mutable std::mutex mutex;  // headers and the queue pointer
    std::map<std::string, std::string> headers;
    std::string statusLine;
    // Null before Send and after Abort. The worker uses it only with the mutex held.
    MainThreadQueue* queue = nullptr;

    // Written by the worker before it posts; read on the main thread after.
    Result result = Result::InProgress;
    long code = 0;
    std::string error;
    std::string body;

    // Main thread only.
    bool done = false;
    bool sent = false;
    std::function<void()> onDone;
};

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The character goes in as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

void GlobalInit() {
    static std::once_flag once;
    // Workers may start at the same moment; call_once makes the others wait until the library is
    // set up.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequest::State*>(user);
    if (state->abort.load(std::memory_order_relaxed)) {
        // Taking fewer bytes than were offered makes libcurl end the transfer with a write error.
        return 0;
    }
    const size_t n = size * count;
    state->body.append(data, n);
    // The size is published apart from the body, so other threads can follow progress without
    // touching a string that is still growing.
    state->received.store(state->body.size(), std::memory_order_relaxed);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequest::State*>(user);
    const size_t n = size * count;
    const std::string_view line = Trim(std::string_view(data, n));
    std::lock_guard lock(state->mutex);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim answer) replaces the last.
        state->headers.clear();
        state->statusLine = std::string(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        // Split at the first colon, so a value may contain colons itself. A name that comes twice
        // keeps only its last value.
        state->headers[Lower(Trim(line.substr(0, colon)))] =
            std::string(Trim(line.substr(colon + 1)));
    }
    // The full size is returned even for lines that are ignored, such as the blank one ending the
    // headers; any other number would fail the transfer.
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* state = static_cast<WebRequest::State*>(user);
    // The total is 0 while the length is unknown, and `expected` then keeps its earlier value.
    if (total > 0) {
        state->expected.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
    }
    (void)now;
    // A nonzero return stops the transfer. This catches an abort while no body data is arriving,
    // when OnBody is not called.
    return state->abort.load(std::memory_order_relaxed) ? 1 : 0;
}

void Run(const std::shared_ptr<WebRequest::State>& state) {
    GlobalInit();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* curl = curl_easy_init();
    if (!curl) {
        state->result = WebRequest::Result::ConnectionError;
        state->error = "cannot create a transfer";
    } else {
        const auto& o = state->options;
        curl_easy_setopt(curl, CURLOPT_URL, state->url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for time-outs, which does not work well with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirect targets are limited too, so an answer cannot lead the transfer to another
        // scheme such as file.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // With redirects off, a 3xx answer comes back as it is and counts as Success, its code
        // being below 400.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, o.maxRedirects);
        // 15 seconds become 15000 ms. A value that truncates to 0 selects libcurl's own default,
        // not an instant time-out.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(o.connectTimeoutSeconds * 1000));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the limit of 1 byte per second this is the stall time-out. Zero would
        // switch the check off, hence at least 1.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, o.stallTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, o.userAgent.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, state.get());
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, state.get());
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, state.get());
        // Progress reporting is off by default; without this line OnProgress would never be
        // called.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        if (!state->caFile.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, state->caFile.c_str());
        }
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &state->code);
        // Tested before the curl code, because a transfer stopped by a callback also returns an
        // error and would otherwise pass for a ConnectionError.
        if (state->abort.load()) {
            state->result = WebRequest::Result::Aborted;
            state->error = "aborted";
        } else if (rc != CURLE_OK) {
            state->result = WebRequest::Result::ConnectionError;
            // libcurl may leave the buffer empty, in which case the general text for the code is
            // used.
            state->error = errorText[0] ? errorText : curl_easy_strerror(rc);
        } else if (state->code >= 400) {
            state->result = WebRequest::Result::ProtocolError;
            // Released at the end of this branch, before the mutex is locked again below; it is
            // not recursive.
            std::lock_guard lock(state->mutex);
            state->error = state->statusLine.empty() ? "HTTP " + std::to_string(state->code)
                                                     : state->statusLine;
        } else {
            state->result = WebRequest::Result::Success;
        }
        curl_easy_cleanup(curl);
    }
    state->finished.store(true, std::memory_order_release);
    // Held across Post, so Abort cannot return, and the queue cannot be destroyed after it, while
    // the worker is still using the queue.
    std::lock_guard lock(state->mutex);
    if (state->queue) {
        state->queue->Post([state] {
            // An abort can come after the post but before the queue is drained; the outcome is
            // then dropped here.
            if (state->done || state->abort.load()) {
                return;
            }
            state->done = true;
            // Moved out first, so the callback and its captures are freed after the call. The
            // callback may destroy the request: `done` is already set, and this closure keeps the
            // State alive.
            auto onDone = std::move(state->onDone);
            if (onDone) {
                onDone();
            }
        });
    }
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Get(std::move(url), Options{});
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), std::move(options)));
}

WebRequest::WebRequest(std::string url, Options options) : state_(std::make_shared<State>()) {
    state_->url = std::move(url);
    state_->options = std::move(options);
}

// Does not wait for the worker, which may run on for a while with its own reference to the State.
WebRequest::~WebRequest() {
    Abort();
}

void WebRequest::Send(MainThreadQueue& queue, std::function<void()> onDone) {
    if (state_->sent) {
        return;
    }
    state_->sent = true;
    state_->onDone = std::move(onDone);
    // Everything the worker reads is set before the thread starts, and starting the thread makes
    // it visible there.
    state_->caFile = TlsTrust::CAFile();
    {
        std::lock_guard lock(state_->mutex);
        state_->queue = &queue;
    }
    try {
        std::thread([state = state_] { Run(state); }).detach();
    } catch (const std::system_error& e) {
        std::lock_guard lock(state_->mutex);
        state_->queue = nullptr;
        state_->result = Result::ConnectionError;
        state_->error = std::string("cannot start a worker: ") + e.what();
        state_->finished = true;
        // A failed start is delivered through the queue like other outcomes, so the caller needs
        // no separate error path.
        queue.Post([state = state_] {
            state->done = true;
            auto callback = std::move(state->onDone);
            if (callback) {
                callback();
            }
        });
    }
}

void WebRequest::Abort() {
    // A delivered outcome stays readable; a late Abort, such as the destructor's, changes nothing.
    if (state_->done) {
        return;
    }
    state_->abort.store(true);
    std::lock_guard lock(state_->mutex);
    state_->queue = nullptr;
    state_->onDone = nullptr;
}

const std::string& WebRequest::url() const {
    return state_->url;
}

bool WebRequest::isDone() const {
    return state_->done;
}

WebRequest::Result WebRequest::result() const {
    if (!state_->done) {
        // The worker's closure leaves `done` false after an abort, so the flag has to tell the two
        // cases apart.
        return state_->abort.load() ? Result::Aborted : Result::InProgress;
    }
    return state_->result;
}

long WebRequest::responseCode() const {
    return state_->done ? state_->code : 0;
}

const std::string& WebRequest::error() const {
    // The return type is a reference, so the empty answer needs an object that outlasts the call.
    static const std::string none;
    return state_->done ? state_->error : none;
}

const std::string& WebRequest::body() const {
    static const std::string none;
    return state_->done ? state_->body : none;
}

std::string WebRequest::TakeBody() {
    if (!state_->done) {
        return {};
    }
    // Moves the text out without a copy, so body() should not be relied on afterwards.
    // downloadedBytes() keeps its count.
    return std::move(state_->body);
}

float WebRequest::downloadProgress() const {
    // Success reports 1 even if the server never gave a length.
    if (state_->done && state_->result == Result::Success) {
        return 1.0f;
    }
    const auto expected = state_->expected.load(std::memory_order_relaxed);
    if (expected == 0) {
        return 0.0f;
    }
    const auto received = state_->received.load(std::memory_order_relaxed);
    // 250 of 1000 bytes give 0.25.
    return std::min(
        1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

std::uint64_t WebRequest::downloadedBytes() const {
    return state_->received.load(std::memory_order_relaxed);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    // The worker may clear the map at any moment during a transfer, so the value is copied out
    // under the lock.
    std::lock_guard lock(state_->mutex);
    auto it = state_->headers.find(Lower(name));
    if (it == state_->headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::map<std::string, std::string> WebRequest::GetResponseHeaders() const {
    std::lock_guard lock(state_->mutex);
    return state_->headers;
}

}  // namespace engine
