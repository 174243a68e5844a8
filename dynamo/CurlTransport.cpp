/*
 * Sends each request as one HTTP POST through libcurl and reports failures in the response. Post
 * borrows a handle from Acquire, sets it up afresh, performs the transfer while OnData collects
 * the body, and returns the handle through Release. The mutex guards only the idle list, so posts
 * on several workers run side by side, each with its own handle.
 */
#include "dynamo/CurlTransport.h"

#include <curl/curl.h>

#include "engine/platform/TlsTrust.h"

namespace dynamo {

namespace {
// Held as a function-local static in the constructor, so it runs once, before any transport can
// create a handle.
struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct Sink {
    std::string* body;
    std::size_t limit;
    bool oversized = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit. With a limit of 10 and 8 bytes
    // held, 2 more are accepted and 3 more stop the transfer.
    if (sink->body->size() + n > sink->limit) {
        sink->oversized = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, n);
    return n;
}
}  // namespace

CurlTransport::CurlTransport(CurlOptions options) : options_(options) {
    static GlobalInit init;
}

// Frees idle handles only, so no Post may still be running.
CurlTransport::~CurlTransport() {
    for (void* h : idle_) {
        curl_easy_cleanup(static_cast<CURL*>(h));
    }
}

// The most recently released handle is taken first. A new one is created outside the lock and may
// be null, which Post checks.
void* CurlTransport::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            void* h = idle_.back();
            idle_.pop_back();
            return h;
        }
    }
    return curl_easy_init();
}

void CurlTransport::Release(void* handle) {
    std::lock_guard lock(mutex_);
    idle_.push_back(handle);
}

HttpResponse CurlTransport::Post(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = static_cast<CURL*>(Acquire());
    if (!curl) {
        response.transportError = "could not start an HTTP request";
        return response;
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    Sink sink{&response.body, options_.maxResponseBytes};
    // Clears the previous request's options but keeps the handle's open connections. It has to
    // precede every setopt below.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so the body must stay unchanged until the transfer
    // ends. The explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Keeps curl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    // The shorter positive limit wins: 10000 in the options and 3000 in the request give 3000,
    // while a request of 20000 leaves 10000. A request value of 0 keeps the option.
    long timeout = options_.requestTimeoutMs;
    if (request.timeoutMs > 0 && (timeout <= 0 || request.timeoutMs < timeout)) {
        timeout = request.timeoutMs;
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const std::string caFile = engine::TlsTrust::CAFile();
    if (!caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    // An HTTP error status such as 400 also arrives here, with its body kept, because curl is not
    // told to fail on it.
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else if (sink.oversized) {
        response.transportError = "the answer is larger than the client accepts";
        response.body.clear();
    } else {
        response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        response.transportError = curl_easy_strerror(rc);
        response.body.clear();
    }
    // The list is already freed, so the pooled handle must not keep pointing at it.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    Release(curl);
    return response;
}

}  // namespace dynamo
