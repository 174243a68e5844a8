// The gtest environment of the programs that use the local servers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LocalServers.h"

namespace {
// Makes the process environment point at the local credentials before the first test and stops the
// servers after the last one; UseLocalServers registers it.
class LocalServersEnvironment : public testing::Environment {
public:
    void SetUp() override {
        setenv("AWS_ACCESS_KEY_ID", LOCAL_ACCESS_KEY, 1);
        setenv("AWS_SECRET_ACCESS_KEY", LOCAL_SECRET_KEY, 1);
        setenv("AWS_REGION", "us-east-1", 1);
        setenv("AWS_DEFAULT_REGION", "us-east-1", 1);
        unsetenv("AWS_ENDPOINT_URL_DYNAMODB");
        unsetenv("AWS_ENDPOINT_URL");
        unsetenv("AWS_SESSION_TOKEN");
    }
    void TearDown() override { LocalServers::StopAll(); }
};
}  // namespace

bool UseLocalServers() {
    static const bool registered = [] {
        // gtest takes ownership and deletes the environment itself, hence release().
        testing::AddGlobalTestEnvironment(std::make_unique<LocalServersEnvironment>().release());
        return true;
    }();
    return registered;
}
