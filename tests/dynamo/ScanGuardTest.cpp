// The page-loop bounds shared by every scan: repeated keys, page and byte limits.
#include <gtest/gtest.h>

#include "dynamo/Error.h"
#include "dynamo/ScanGuard.h"

using dynamo::ScanGuard;

TEST(ScanGuard, PassesNewKeysAndStopsAtEachLimit) {
    ScanGuard fine("scan of T", 4, 1000);
    EXPECT_NO_THROW(fine.Page(100, "a"));
    EXPECT_NO_THROW(fine.Page(100, "b"));
    EXPECT_THROW(fine.Page(100, "a"), dynamo::Error);  // a key seen two pages ago

    ScanGuard pages("scan of T", 3, 1000);
    pages.Page(1, "a");
    pages.Page(1, "b");
    try {
        pages.Page(1, "c");
        FAIL();
    } catch (const dynamo::Error& e) {
        EXPECT_EQ(e.code(), "ScanTooLong");
    }

    ScanGuard bytes("scan of T", 100, 250);
    bytes.Page(200, "a");
    try {
        bytes.Page(100, "b");
        FAIL();
    } catch (const dynamo::Error& e) {
        EXPECT_EQ(e.code(), "ScanTooLarge");
    }
}
