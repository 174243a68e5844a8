/*
 * Opens either the embedded store or an HTTP client, converts command-line text to a typed key,
 * and walks a whole table. Callers get a dynamo::Store from OpenStore and pass it to ForEachItem,
 * which follows each page's last key until none is left. Bad settings and bad keys surface as
 * Failure with the usage exit code.
 */
#include "tools/nuvadmin/StoreAccess.h"

#include <cstdlib>
#include <utility>

#include "dynamo/EmbeddedStore.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"
#include "dynamo/ScanGuard.h"
#include "engine/platform/AwsSettings.h"
#include "engine/platform/Base64.h"
#include "engine/platform/TlsTrust.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

namespace {
// getenv gives null for an unset variable, and a std::string must not be built from null, so unset
// reads as empty.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

std::unique_ptr<dynamo::Store> OpenStore(const std::string& endpoint,
                                         const std::string& storePath) {
    // A store path wins over the endpoint and returns before any AWS setting is resolved, so
    // offline use needs no credentials.
    if (!storePath.empty()) {
        return std::make_unique<dynamo::EmbeddedStore>(storePath);
    }
    dynamo::HttpDynamoConfig config;
    config.endpoint = endpoint;
    engine::AwsOwnSettings own;
    own.caFile = Env("NUV_CA_FILE");
    engine::AwsResolved aws;
    try {
        aws = engine::ResolveAws(engine::Settings::ProcessEnvironment(), own, true);
    } catch (const engine::SettingsError& e) {
        throw Failure{EXIT_USAGE, e.what()};
    }
    // The certificate authorities are set before the client is built, and left alone when no
    // bundle is named.
    if (!aws.caBundle.empty()) {
        engine::TlsTrust::SetCAFile(aws.caBundle);
    }
    config.region = aws.region;
    config.accessKeyId = aws.accessKeyId;
    config.secretAccessKey = aws.secretAccessKey;
    config.sessionToken = aws.sessionToken;
    // Without a configured value, the default in HttpDynamoConfig stands.
    if (aws.maxAttempts) {
        config.maxAttempts = *aws.maxAttempts;
    }
    return std::make_unique<dynamo::HttpDynamo>(config);
}

dynamo::AttributeValue KeyValue(const dynamo::TableSpec& tableDef, const std::string& text) {
    switch (tableDef.hashKeyType) {
        case dynamo::AttributeType::N:
            if (!dynamo::IsNumberText(text)) {
                throw Failure{EXIT_USAGE, "the key of " + tableDef.name + " is a number; \"" +
                                              text + "\" is not"};
            }
            // The number is passed on as text, without going through a double that could round its
            // digits.
            return dynamo::AttributeValue::Number(text);
        case dynamo::AttributeType::B:
            if (auto bytes = engine::Base64Decode(text)) {
                return dynamo::AttributeValue::Binary(std::move(*bytes));
            }
            throw Failure{EXIT_USAGE, "the key of " + tableDef.name + " is binary; \"" + text +
                                          "\" is not valid base64"};
        default:
            return dynamo::AttributeValue::String(text);
    }
}

void ForEachItem(dynamo::Store& store, const std::string& table,
                 const std::function<void(const dynamo::Item&)>& visit,
                 const std::function<void(std::size_t)>& progress) {
    dynamo::ScanRequest request;
    request.table = table;
    request.consistentRead = true;
    dynamo::ScanGuard guard("scan of " + table);
    std::size_t read = 0;
    for (;;) {
        dynamo::ScanPage page = store.Scan(request);
        for (const auto& item : page.items) {
            visit(item);
        }
        // The running total is reported after a page's items were visited: pages of 100 and 40
        // items give 100, then 140.
        read += page.items.size();
        if (progress) {
            progress(read);
        }
        // The missing key marks the end, not an empty page: DynamoDB may return a page without
        // items that still has a key to continue from.
        if (!page.lastEvaluatedKey || page.lastEvaluatedKey->empty()) {
            break;
        }
        // The key must be encoded for the guard before the next line moves it into the request.
        guard.Page(page.bytes, dynamo::EncodeItem(*page.lastEvaluatedKey));
        request.exclusiveStartKey = std::move(page.lastEvaluatedKey);
    }
}

}  // namespace nuvadmin
