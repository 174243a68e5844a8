// nuvadmin: the operator's tool for the game's tables. It provisions the tables,
// seeds them and reads them back, on any DynamoDB-compatible server or on the
// embedded store. Items are DynamoDB JSON; errors exit non-zero with one line.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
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
#include "engine/platform/Base64.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/TlsTrust.h"
#include "tools/nuvadmin/QuestionCache.h"

namespace {

// Shared by the full usage and by question-cache's own --help, so both show the same text.
constexpr char QUESTION_CACHE_HELP[] =
    "  write the question cache file of the tables in DIR (or, with --cpp, a source\n"
    "  registering it as the built-in resource \"questions\"); needs no server\n";

// Ends the full usage only; the help of a single command leaves it out.
constexpr char ENVIRONMENT_HELP[] =
    "credentials and region as the AWS tools read them: AWS_ACCESS_KEY_ID,\n"
    "AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN, then the profile AWS_PROFILE (default\n"
    "\"default\") of ~/.aws/credentials and ~/.aws/config (AWS_SHARED_CREDENTIALS_FILE,\n"
    "AWS_CONFIG_FILE); AWS_REGION, AWS_DEFAULT_REGION; AWS_ENDPOINT_URL_DYNAMODB or\n"
    "AWS_ENDPOINT_URL stand in for --endpoint; AWS_MAX_ATTEMPTS, AWS_RETRY_MODE;\n"
    "NUV_CA_FILE (or AWS_CA_BUNDLE) names the certificate authorities to trust.\n"
    "exit codes: 0 done, 1 the store or the server failed, 2 a wrong command line or\n"
    "setting, 3 not found (no such item or table).\n";

// Exit codes; "not found" differs from a failure so scripts can tell them apart.
constexpr int EXIT_NOT_FOUND = 3;

// Set by Run once the command line is accepted, and read by the progress callback of import.
bool quiet = false;
// It lives outside Run because main reads it after an exception has already ended Run and its
// locals. It stays empty for a command without words.
std::string currentTable;  // the command's table, for the not-found message

std::string Usage();

// Ends the program from any depth: main prints the message after "nuvadmin: " and exits with the
// code. It does not derive from std::exception, so main needs a handler of its own for it.
struct Failure {
    int code;
    std::string message;
};

// An unset variable reads as an empty string, so callers cannot tell it from one set to nothing.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Gives the embedded store when a path is present, otherwise an HTTP client configured from the
// environment and the AWS profile files. The caller owns the result.
std::unique_ptr<dynamo::Store> OpenStore(const std::string& endpoint,
                                         const std::string& storePath) {
    // This returns before the AWS settings are looked at, so a broken profile cannot stop work on
    // a local file.
    if (!storePath.empty()) {
        return std::make_unique<dynamo::EmbeddedStore>(storePath);
    }
    dynamo::HttpDynamoConfig config;
    config.endpoint = endpoint;
    engine::AwsOwnSettings own;
    own.caFile = Env("NUV_CA_FILE");
    engine::AwsResolved aws;
    // A settings error is the operator's to correct, so it becomes exit code 2 and not the general
    // failure 1.
    try {
        aws = engine::ResolveAws(engine::Settings::ProcessEnvironment(), own, true);
    } catch (const engine::SettingsError& e) {
        throw Failure{2, e.what()};
    }
    // This has to precede the client's construction below; with no bundle named, the trust
    // settings stay as they are.
    if (!aws.caBundle.empty()) {
        engine::TlsTrust::SetCAFile(aws.caBundle);
    }
    config.region = aws.region;
    config.accessKeyId = aws.accessKeyId;
    config.secretAccessKey = aws.secretAccessKey;
    config.sessionToken = aws.sessionToken;
    // An absent value keeps the client's own default number of attempts.
    if (aws.maxAttempts) {
        config.maxAttempts = *aws.maxAttempts;
    }
    return std::make_unique<dynamo::HttpDynamo>(config);
}

// Builds the key in the type the table declares, since DynamoDB treats the number 42 and the
// string "42" as different values. Binary keys are typed as base64, and a type other than N or B
// takes the text unchanged.
dynamo::AttributeValue KeyValue(const dynamo::TableSpec& tableDef, const std::string& text) {
    switch (tableDef.hashKeyType) {
        case dynamo::AttributeType::N:
            if (!dynamo::IsNumberText(text)) {
                throw Failure{
                    2, "the key of " + tableDef.name + " is a number; \"" + text + "\" is not"};
            }
            // The digits stay text, so a long number is not rounded on its way to the store.
            return dynamo::AttributeValue::Number(text);
        case dynamo::AttributeType::B:
            if (auto bytes = engine::Base64Decode(text)) {
                return dynamo::AttributeValue::Binary(std::move(*bytes));
            }
            throw dynamo::Error(dynamo::ErrorKind::Decode, "", "binary value is not valid base64");
        default:
            return dynamo::AttributeValue::String(text);
    }
}

// Reads to the end of the stream, keeping spaces and newlines; an empty stream gives an empty
// string.
std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each command's words and what it does, for --help and the arity check.
struct Verb {
    const char* name;
    // An exact count, not a maximum. Run compares it with the command's size less the name, so
    // "get TABLE KEY" has 2 here and 3 entries in the command.
    std::size_t words;  // after the command's name
    const char* usage;
    const char* help;
};
// A row makes a name acceptable, but the work is chosen by the name tests in Run. The last part of
// Run has no test and takes whatever is left, which is import; a new row therefore needs its own
// branch before it.
constexpr Verb VERBS[] = {
    {"create-tables", 0, "create-tables", "create every table of the game with its hash key"},
    {"put", 1, "put TABLE", "save one item (DynamoDB JSON) read from standard input"},
    {"get", 2, "get TABLE KEY", "print the item with that hash key; exit 3 when there is none"},
    {"scan", 1, "scan TABLE", "print every item, one per line"},
    {"import", 2, "import TABLE FILE",
     "save every item of FILE (one per line), each line checked before any is written"},
};

// The parser and the usage text share this list, so an option added here is both accepted and
// documented.
const std::vector<engine::CommandLineOption>& GlobalOptions() {
    static const std::vector<engine::CommandLineOption> options = {
        {"--endpoint", "URL", "a DynamoDB-compatible server, or real DynamoDB"},
        {"--store", "FILE", "the embedded store file the game uses offline"},
        {"--quiet", "", "no progress lines (they are only written to a terminal anyway)"},
    };
    return options;
}

std::string Usage() {
    std::string out = "usage: nuvadmin [OPTIONS] COMMAND [WORDS]\noptions:\n" +
                      engine::OptionsHelp(GlobalOptions()) + "commands:\n";
    for (const Verb& v : VERBS) {
        std::string left = v.usage;
        // Pads the usage to 20 columns so that the help texts line up: "scan TABLE" has 10
        // characters and gains 10 spaces. The max is needed because resize would cut a longer
        // usage short.
        left.resize(std::max<std::size_t>(left.size(), 20), ' ');
        out += "  " + left + " " + v.help + "\n";
    }
    // question-cache is not in VERBS, because Run handles it separately, so its usage is added by
    // hand.
    out += "usage: nuvadmin question-cache [--cpp] DIR OUT\n";
    out += QUESTION_CACHE_HELP;
    out += ENVIRONMENT_HELP;
    return out;
}

// Runs one command and returns its exit code. The order is question-cache, parsing, version, help,
// checks of the words, choice of store, and only then the command itself. Wrong use is thrown as
// Failure, and store errors pass through to main unless a branch handles them.
int Run(const std::vector<std::string>& args) {
    // This comes before the common parser because the command has an option of its own, --cpp,
    // that GlobalOptions does not list, and because it needs no store.
    if (!args.empty() && args[0] == "question-cache") {
        // Help is recognised here only as the sole argument; other forms go to
        // QuestionCacheCommand with the command name still in args[0].
        if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
            std::cout << "usage: nuvadmin question-cache [--cpp] DIR OUT\n" << QUESTION_CACHE_HELP;
            return 0;
        }
        return nuvadmin::QuestionCacheCommand(args);
    }
    const engine::CommandLine line =
        engine::ParseCommandLine(args, GlobalOptions(), "nuvadmin", true);
    if (!line.error.empty()) {
        throw Failure{2, line.error};
    }
    if (line.version) {
        std::cout << engine::VersionLine("nuvadmin") << "\n";
        return 0;
    }
    std::vector<std::string> command = line.positional;
    const Verb* verb = nullptr;
    if (!command.empty()) {
        for (const Verb& v : VERBS) {
            if (command[0] == v.name) {
                // The pointer stays valid after the loop because VERBS is a constant with static
                // lifetime and v is a reference to its row.
                verb = &v;
            }
        }
        // An unknown name is refused before help is considered, so adding --help to it does not
        // hide the mistake.
        if (!verb) {
            throw Failure{2, "unknown command " + command[0] + " (see nuvadmin --help)"};
        }
    }
    // --help anywhere: the whole usage, or the command's own.
    const bool verbHelp =
        verb && std::find_if(command.begin() + 1, command.end(), [](const std::string& w) {
                    return w == "--help" || w == "-h";
                }) != command.end();
    if (line.help || verbHelp) {
        // The command's own help needs the help word among the command's words. When only the
        // parser's help flag is set, the full usage is printed even if a command was named.
        if (verb && verbHelp) {
            std::cout << "usage: nuvadmin (--endpoint URL | --store FILE) " << verb->usage << "\n  "
                      << verb->help << "\n";
        } else {
            std::cout << Usage();
        }
        return 0;
    }
    // Checked after help, so that asking for help without a command still works.
    if (!verb) {
        throw Failure{2, "no command given (see nuvadmin --help)"};
    }
    for (std::size_t w = 1; w < command.size(); ++w) {
        // rfind with position 0 can match only at the start, so this is a prefix test. "--all" is
        // refused, while "-5" passes and can serve as a numeric key.
        if (command[w].rfind("--", 0) == 0) {
            throw Failure{2, "unknown option " + command[w] + " for " + verb->name +
                                 " (see nuvadmin " + verb->name + " --help)"};
        }
    }
    // The command vector includes the name, hence the + 1: "scan TABLE" has words = 1 and must
    // have size 2.
    if (command.size() != verb->words + 1) {
        throw Failure{2, std::string("usage: nuvadmin (--endpoint URL | --store FILE) ") +
                             verb->usage + " (see nuvadmin " + verb->name + " --help)"};
    }
    quiet = line.flags.count("--quiet") > 0;
    std::string endpoint = line.Value("--endpoint").value_or("");
    const std::string storePath = line.Value("--store").value_or("");
    if (!endpoint.empty() && !storePath.empty()) {
        throw Failure{2, "give either --endpoint or --store, not both"};
    }
    // The environment is asked only when neither option was given, so an endpoint variable set for
    // other tools cannot conflict with --store.
    if (endpoint.empty() && storePath.empty()) {
        endpoint = engine::ResolveAwsEndpoint(engine::Settings::ProcessEnvironment(), {});
        if (endpoint.empty()) {
            throw Failure{2, "give --endpoint URL or --store FILE (see nuvadmin --help)"};
        }
    }
    // A mistyped --store must not leave an empty database behind: only the
    // commands that make tables or items may create the file.
    if (!storePath.empty() && !std::filesystem::exists(storePath) &&
        std::string(verb->name) != "create-tables" && std::string(verb->name) != "import") {
        throw Failure{2, "no store file " + storePath + " (make one with: nuvadmin --store " +
                             storePath + " create-tables)"};
    }
    const std::string verbName = verb->name;
    // The first word is the table for each command in VERBS that takes words. It is recorded
    // before the store is opened, ready for a later not-found error.
    if (command.size() > 1) {
        currentTable = command[1];
    }
    // The store is opened only after the command line has passed its checks, so a usage error does
    // not touch a file or the server.
    auto store = OpenStore(endpoint, storePath);

    if (verbName == "create-tables") {
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            try {
                store->CreateTable(tableDef);
                std::cout << "created " << tableDef.name << "\n";
            } catch (const dynamo::Error& e) {
                // An existing table is an expected answer, which makes the command repeatable.
                // Another error stops the loop and leaves the tables created so far.
                if (e.code() != "ResourceInUseException") {
                    throw;
                }
                std::cout << "exists " << tableDef.name << "\n";
            }
        }
        return 0;
    }
    if (verbName == "put") {
        // Standard input is read and decoded in full before the write, so the store receives a
        // complete item.
        const dynamo::Item item = dynamo::DecodeItem(ReadAll(std::cin));
        store->PutItem(command[1], item);
        return 0;
    }
    if (verbName == "get") {
        // The description gives the hash key's name and type, and KeyValue needs the type to read
        // the word correctly.
        const dynamo::TableSpec tableDef = store->DescribeTable(command[1]);
        auto item = store->GetItem(
            command[1], dynamo::KeyOf(tableDef.hashKey, KeyValue(tableDef, command[2])), true);
        // A missing item is not an exception from the store, so the not-found exit code is raised
        // here.
        if (!item) {
            throw Failure{EXIT_NOT_FOUND, "no item with " + tableDef.hashKey + " \"" + command[2] +
                                              "\" in " + command[1]};
        }
        std::cout << dynamo::EncodeItem(*item) << "\n";
        return 0;
    }
    if (verbName == "scan") {
        dynamo::ScanRequest request;
        request.table = command[1];
        // Asks DynamoDB to include writes that had completed before the read, where the default
        // read may lag behind them.
        request.consistentRead = true;
        dynamo::ScanGuard guard("scan of " + request.table);
        for (;;) {
            dynamo::ScanPage page = store->Scan(request);
            // Each page is printed before the next is requested, so memory use follows the page
            // size and not the table size.
            for (const auto& item : page.items) {
                std::cout << dynamo::EncodeItem(item) << "\n";
            }
            // The scan ends when no key is handed back. An empty list of items is no such sign,
            // since a DynamoDB page may hold none and still have a successor.
            if (!page.lastEvaluatedKey || page.lastEvaluatedKey->empty()) {
                break;
            }
            // The guard gets the page's bytes and its encoded key before the key is moved out on
            // the next line.
            guard.Page(page.bytes, dynamo::EncodeItem(*page.lastEvaluatedKey));
            request.exclusiveStartKey = std::move(page.lastEvaluatedKey);
        }
        return 0;
    }
    // import: every line is read and checked before anything is written.
    dynamo::JsonLinesItems items;
    // A failure to read or decode the file is reported while the store's items are still
    // untouched.
    try {
        items = dynamo::ReadJsonLines(command[2]);
    } catch (const dynamo::Error& e) {
        throw Failure{1, e.what()};
    }
    // Starting the clock here means that an import finished within a second prints just its last
    // line.
    auto lastReport = std::chrono::steady_clock::now();
    const std::size_t total = items.items.size();
    try {
        // The callback receives the count saved so far, and runs between writes on the way to
        // total.
        dynamo::ImportJsonLines(*store, command[1], items, [&](std::size_t saved) {
            const auto now = std::chrono::steady_clock::now();
            // Progress needs a terminal, no --quiet and more than 500 items, so an import of
            // exactly 500 prints none. With 1200 items a line appears when over a second has
            // passed since the last one, and again at 1200 whatever the time, so the final count
            // is shown.
            if (!quiet && engine::StderrIsTerminal() && total > 500 &&
                (now - lastReport > std::chrono::seconds(1) || saved == total)) {
                // Progress goes to standard error, which keeps standard output to the one result
                // line below.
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

// Maps what Run throws to one line on standard error and an exit code: a Failure brings its own
// code, a missing table gives 3, and other store errors and standard exceptions give 1.
int main(int argc, char** argv) {
    // argv[0] is the program's name and is left out, so args[0] is the first word the operator
    // typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const Failure& f) {
        std::cerr << "nuvadmin: " << f.message << "\n";
        return f.code;
    } catch (const dynamo::Error& e) {
        // The server's code is tested, not its text. The table's name comes from currentTable,
        // with "?" when the command named none, as with create-tables.
        if (e.code() == "ResourceNotFoundException") {
            std::cerr << "nuvadmin: no table " << (currentTable.empty() ? "?" : currentTable)
                      << " (" << e.detail() << "; make the tables with create-tables)\n";
            return EXIT_NOT_FOUND;
        }
        std::cerr << "nuvadmin: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "nuvadmin: " << e.what() << "\n";
        return 1;
    }
}
