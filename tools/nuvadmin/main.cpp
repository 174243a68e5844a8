// nuvadmin: the operator's tool for the game's tables. It provisions the tables,
// seeds them and reads them back, on any DynamoDB-compatible server or on the
// embedded store. Items are DynamoDB JSON; errors exit non-zero with one line.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/JsonLinesImport.h"
#include "dynamo/Number.h"
#include "dynamo/ScanGuard.h"
#include "engine/platform/AwsSettings.h"
#include "engine/platform/TlsTrust.h"
#include "tools/nuvadmin/QuestionCache.h"

namespace {

constexpr char USAGE[] =
    "usage: nuvadmin (--endpoint URL | --store FILE) COMMAND\n"
    "commands:\n"
    "  create-tables        create every table of the game with its hash key\n"
    "  put TABLE            save one item read from standard input\n"
    "  get TABLE KEY        print the item with that hash key\n"
    "  scan TABLE           print every item, one per line\n"
    "  import TABLE FILE    save every item of FILE (one per line)\n"
    "usage: nuvadmin question-cache [--cpp] DIR OUT\n"
    "  write the question cache file of the tables in DIR (or, with --cpp, a source\n"
    "  registering it as the built-in resource \"questions\"); needs no server\n"
    "credentials and region as the AWS tools read them: AWS_ACCESS_KEY_ID,\n"
    "AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN, then the profile AWS_PROFILE (default\n"
    "\"default\") of ~/.aws/credentials and ~/.aws/config (AWS_SHARED_CREDENTIALS_FILE,\n"
    "AWS_CONFIG_FILE); AWS_REGION, AWS_DEFAULT_REGION; AWS_ENDPOINT_URL_DYNAMODB or\n"
    "AWS_ENDPOINT_URL stand in for --endpoint; AWS_MAX_ATTEMPTS, AWS_RETRY_MODE;\n"
    "NUV_CA_FILE (or AWS_CA_BUNDLE) names the certificate authorities to trust.\n";

struct Failure {
    int code;
    std::string message;
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<dynamo::Store> OpenStore(const std::string& endpoint,
                                         const std::string& storePath) {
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
        throw Failure{2, e.what()};
    }
    if (!aws.caBundle.empty()) {
        engine::TlsTrust::SetCAFile(aws.caBundle);
    }
    config.region = aws.region;
    config.accessKeyId = aws.accessKeyId;
    config.secretAccessKey = aws.secretAccessKey;
    config.sessionToken = aws.sessionToken;
    if (aws.maxAttempts) {
        config.maxAttempts = *aws.maxAttempts;
    }
    return std::make_unique<dynamo::HttpDynamo>(config);
}

dynamo::AttributeValue KeyValue(const dynamo::TableSpec& tableDef, const std::string& text) {
    switch (tableDef.hashKeyType) {
        case dynamo::AttributeType::N:
            if (!dynamo::IsNumberText(text)) {
                throw Failure{
                    2, "the key of " + tableDef.name + " is a number; \"" + text + "\" is not"};
            }
            return dynamo::AttributeValue::Number(text);
        case dynamo::AttributeType::B:
            return dynamo::AttributeValue::Binary(dynamo::Base64Decode(text));
        default:
            return dynamo::AttributeValue::String(text);
    }
}

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "question-cache") {
        return nuvadmin::QuestionCacheCommand(args);
    }
    std::string endpoint;
    std::string storePath;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--endpoint" && i + 1 < args.size()) {
            endpoint = args[++i];
        } else if (args[i] == "--store" && i + 1 < args.size()) {
            storePath = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (args[i].rfind("--", 0) == 0) {
            throw Failure{2, "unknown or incomplete option " + args[i]};
        } else {
            break;
        }
    }
    if (!endpoint.empty() && !storePath.empty()) {
        throw Failure{2, "give either --endpoint or --store, not both"};
    }
    if (endpoint.empty() && storePath.empty()) {
        endpoint = engine::ResolveAwsEndpoint(engine::Settings::ProcessEnvironment(), {});
        if (endpoint.empty()) {
            throw Failure{2, "give --endpoint URL or --store FILE (see nuvadmin --help)"};
        }
    }
    std::vector<std::string> command(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (command.empty()) {
        throw Failure{2, "no command given (see nuvadmin --help)"};
    }
    auto expect = [&](std::size_t n) {
        if (command.size() != n) {
            throw Failure{2,
                          "wrong number of arguments for " + command[0] + " (see nuvadmin --help)"};
        }
    };
    const std::string& verb = command[0];
    if (verb != "create-tables" && verb != "put" && verb != "get" && verb != "scan" &&
        verb != "import") {
        throw Failure{2, "unknown command " + verb + " (see nuvadmin --help)"};
    }
    auto store = OpenStore(endpoint, storePath);

    if (verb == "create-tables") {
        expect(1);
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            try {
                store->CreateTable(tableDef);
                std::cout << "created " << tableDef.name << "\n";
            } catch (const dynamo::Error& e) {
                if (e.code() != "ResourceInUseException") {
                    throw;
                }
                std::cout << "exists " << tableDef.name << "\n";
            }
        }
        return 0;
    }
    if (verb == "put") {
        expect(2);
        const dynamo::Item item = dynamo::DecodeItem(ReadAll(std::cin));
        store->PutItem(command[1], item);
        return 0;
    }
    if (verb == "get") {
        expect(3);
        const dynamo::TableSpec tableDef = store->DescribeTable(command[1]);
        auto item = store->GetItem(
            command[1], dynamo::KeyOf(tableDef.hashKey, KeyValue(tableDef, command[2])), true);
        if (!item) {
            throw Failure{
                1, "no item with " + tableDef.hashKey + " \"" + command[2] + "\" in " + command[1]};
        }
        std::cout << dynamo::EncodeItem(*item) << "\n";
        return 0;
    }
    if (verb == "scan") {
        expect(2);
        dynamo::ScanRequest request;
        request.table = command[1];
        request.consistentRead = true;
        dynamo::ScanGuard guard("scan of " + request.table);
        for (;;) {
            dynamo::ScanPage page = store->Scan(request);
            for (const auto& item : page.items) {
                std::cout << dynamo::EncodeItem(item) << "\n";
            }
            if (!page.lastEvaluatedKey || page.lastEvaluatedKey->empty()) {
                break;
            }
            guard.Page(page.bytes, dynamo::EncodeItem(*page.lastEvaluatedKey));
            request.exclusiveStartKey = std::move(page.lastEvaluatedKey);
        }
        return 0;
    }
    // import: every line is read and checked before anything is written.
    expect(3);
    dynamo::JsonLinesItems items;
    try {
        items = dynamo::ReadJsonLines(command[2]);
    } catch (const dynamo::Error& e) {
        throw Failure{1, e.what()};
    }
    auto lastReport = std::chrono::steady_clock::now();
    const std::size_t total = items.items.size();
    try {
        dynamo::ImportJsonLines(*store, command[1], items, [&](std::size_t saved) {
            const auto now = std::chrono::steady_clock::now();
            if (total > 500 && (now - lastReport > std::chrono::seconds(1) || saved == total)) {
                std::cerr << "imported " << saved << " of " << total << " items\n";
                lastReport = now;
            }
        });
    } catch (const dynamo::Error& e) {
        throw Failure{1, e.what()};
    }
    std::cout << "imported " << total << " items into " << command[1] << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const Failure& f) {
        std::cerr << "nuvadmin: " << f.message << "\n";
        return f.code;
    } catch (const dynamo::Error& e) {
        std::cerr << "nuvadmin: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "nuvadmin: " << e.what() << "\n";
        return 1;
    }
}
