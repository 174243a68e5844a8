#pragma once
// The AWS settings as every AWS SDK and the CLI read them, so an operator's
// working ~/.aws profile works here too: the environment's keys first, then the
// program's own settings, then the shared credentials and config files of the
// profile (AWS_PROFILE, default "default"). Single sign-on, credential processes,
// assumed roles and instance metadata are not supported and say so.
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Settings.h"

namespace engine {

// What the program's own settings give (empty: not given there).
struct AwsOwnSettings {
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken;
    std::string region;
    std::string endpoint;
    std::string caFile;
};

struct AwsResolved {
    std::string region;  // never empty: us-east-1 when nothing names one
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken;
    // Where the keys came from, for the log (never the keys themselves).
    std::string credentialsSource;
    std::string endpoint;  // the DynamoDB endpoint; empty when none is set
    std::string caBundle;
    std::optional<int> maxAttempts;
    std::string retryMode = "standard";
};

// One INI file as the AWS tools write it: sections of key = value lines.
struct AwsIniFile {
    std::string path;
    std::map<std::string, std::map<std::string, std::string>> sections;
    bool found = false;
};
// Throws SettingsError naming the file and line of a line that is not a section,
// a key = value pair, a comment or a nested value.
AwsIniFile ReadAwsIniFile(const std::string& path);

// The endpoint alone: the own setting, AWS_ENDPOINT_URL_DYNAMODB, then AWS_ENDPOINT_URL.
std::string ResolveAwsEndpoint(const Settings::Environment& env, const AwsOwnSettings& own);

// Everything; `credentialsRequired` makes missing or unusable keys an error
// (the embedded store needs none). Throws SettingsError naming the file or the
// variable and what was expected; secrets never appear in a message.
AwsResolved ResolveAws(const Settings::Environment& env, const AwsOwnSettings& own,
                       bool credentialsRequired);

}  // namespace engine
