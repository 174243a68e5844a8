/*
 * Keeps running totals of pages and bytes plus the set of start keys seen, and throws out of the
 * caller's page loop once a key repeats or a total passes its limit.
 */
#include "dynamo/ScanGuard.h"

#include <utility>

#include "dynamo/Error.h"

namespace dynamo {

ScanGuard::ScanGuard(std::string what, std::size_t maxPages, std::size_t maxBytes)
    : what_(std::move(what)), maxPages_(maxPages), maxBytes_(maxBytes) {}

void ScanGuard::Page(std::size_t bytes, const std::string& nextKey) {
    ++pages_;
    bytes_ += bytes;
    if (!seen_.insert(nextKey).second) {
        throw Error(ErrorKind::Decode, "ScanLoop",
                    what_ + ": the server handed back a start key it had already given (page " +
                        std::to_string(pages_) + "); the scan would never end");
    }
    // A call means another page is to follow, so reaching the limit is already too many: with
    // maxPages_ of 3, the third call throws.
    if (pages_ >= maxPages_) {
        throw Error(ErrorKind::Decode, "ScanTooLong",
                    what_ + ": more than " + std::to_string(maxPages_) + " pages; stopped");
    }
    if (bytes_ > maxBytes_) {
        throw Error(
            ErrorKind::Decode, "ScanTooLarge",
            what_ + ": more than " + std::to_string(maxBytes_ >> 20) + " MiB read; stopped");
    }
}

}  // namespace dynamo
