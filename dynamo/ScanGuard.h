#pragma once
// Bounds a scan's page loop against a server that misbehaves: a start key that
// comes back again would loop forever, and an endless table would fill memory.
// Every loop over pages (the client's, nuvadmin's, ListTables) goes through one.
#include <cstddef>
#include <string>
#include <unordered_set>

namespace dynamo {

class ScanGuard {
public:
    // 100,000 players of about 1 KB are some 100 pages; these limits leave room
    // for a hundred times that.
    static constexpr std::size_t MAX_PAGES = 10000;
    static constexpr std::size_t MAX_BYTES = std::size_t{1} << 30;

    ScanGuard(std::string what, std::size_t maxPages = MAX_PAGES, std::size_t maxBytes = MAX_BYTES);

    // Called with each page's size and the key it hands on (encoded, so keys
    // compare by content); throws a Decode error naming `what` when the key was
    // seen before or a limit is passed.
    void Page(std::size_t bytes, const std::string& nextKey);

    std::size_t pages() const { return pages_; }

private:
    std::string what_;
    std::size_t maxPages_;
    std::size_t maxBytes_;
    std::size_t pages_ = 0;
    std::size_t bytes_ = 0;
    std::unordered_set<std::string> seen_;
};

}  // namespace dynamo
