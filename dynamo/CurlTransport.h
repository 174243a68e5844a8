#pragma once
// libcurl over keep-alive connections: finished handles go back to a pool, so the
// next request on any worker reuses an open connection.
#include <memory>
#include <mutex>
#include <vector>

#include "dynamo/HttpTransport.h"

namespace dynamo {

class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CurlOptions options = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse Post(const HttpRequest& request) override;

private:
    void* Acquire();
    void Release(void* handle);

    CurlOptions options_;
    std::mutex mutex_;
    std::vector<void*> idle_;
};

}  // namespace dynamo
