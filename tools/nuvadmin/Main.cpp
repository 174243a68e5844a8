// The command line of nuvadmin: global options, the verb, its words and options,
// --help for each, and one line and an exit code for every failure.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "dynamo/Error.h"
#include "engine/platform/AwsSettings.h"
#include "tools/nuvadmin/ServerErrors.h"
#include "tools/nuvadmin/StoreAccess.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

namespace {

// Usage() ends with this text. The exit codes are spelled out by hand, so a change to the EXIT_
// constants or to what a verb returns has to be made here too.
constexpr char ENVIRONMENT_HELP[] =
    "credentials and region as the AWS tools read them: AWS_ACCESS_KEY_ID,\n"
    "AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN, then the profile AWS_PROFILE (default\n"
    "\"default\") of ~/.aws/credentials and ~/.aws/config (AWS_SHARED_CREDENTIALS_FILE,\n"
    "AWS_CONFIG_FILE); AWS_REGION, AWS_DEFAULT_REGION; AWS_ENDPOINT_URL_DYNAMODB or\n"
    "AWS_ENDPOINT_URL stand in for --endpoint; AWS_MAX_ATTEMPTS, AWS_RETRY_MODE;\n"
    "NUV_CA_FILE (or AWS_CA_BUNDLE) names the certificate authorities to trust.\n"
    "exit codes: 0 done, 1 the store or the server failed, 2 a wrong command line or\n"
    "setting, 3 not found (no such item or table), 4 check found problems.\n";

// Used three ways: parsed ahead of the verb, listed by Usage(), and put in front of a verb's own
// options in Run, so --store works on either side of the verb. The static is built at the first
// call, and the reference stays good from then on.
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
    for (const Verb* v : Verbs()) {
        // The left column is padded to 31 characters but never cut: "rank" gets 27 spaces, while a
        // longer usage line pushes its help to the right. Only the first line of the help is
        // shown; with no newline in it, find gives npos and substr takes it whole.
        std::string left = v->usage;
        left.resize(std::max<std::size_t>(left.size(), 31), ' ');
        out += "  " + left + " " + v->help.substr(0, v->help.find('\n')) + "\n";
    }
    out += "each command's own options: nuvadmin COMMAND --help\n";
    out += ENVIRONMENT_HELP;
    return out;
}

// Brackets mark a store the verb can do without, parentheses one it needs. Existing and MayCreate
// read the same here.
std::string VerbUsageLine(const Verb& verb) {
    const char* where = verb.store == StoreUse::None       ? ""
                        : verb.store == StoreUse::Optional ? "[--endpoint URL | --store FILE] "
                                                           : "(--endpoint URL | --store FILE) ";
    return std::string("usage: nuvadmin ") + where + verb.usage;
}

std::string VerbHelp(const Verb& verb) {
    std::string out = VerbUsageLine(verb) + "\n";
    std::string help = verb.help;
    std::size_t start = 0;
    // When no newline is left, find gives npos, min turns that into the size, and start = size + 1
    // ends the loop. For "a\nb" the pieces run from 0 to 1 and from 2 to 3, then start is 4, past
    // the size of 3. An empty help still yields one line.
    while (start <= help.size()) {
        const std::size_t end = std::min(help.find('\n', start), help.size());
        out += "  " + help.substr(start, end - start) + "\n";
        start = end + 1;
    }
    if (!verb.options.empty()) {
        out += "options:\n";
        for (const auto& o : verb.options) {
            out += "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName) + "  " + o.help +
                   "\n";
        }
    }
    return out;
}

// Matches the whole name only; Run turns the nullptr of an unknown name into a usage failure.
const Verb* FindVerb(const std::string& name) {
    for (const Verb* v : Verbs()) {
        if (v->name == name) {
            return v;
        }
    }
    return nullptr;
}

// A wrong command line leaves as a thrown Failure, which Main turns into a message and an exit
// code; the return value is the verb's own, or EXIT_OK after help or version. `table` is an output
// filled before the verb runs, so Main still has it after an exception.
int Run(const std::vector<std::string>& args, std::string& table, std::istream& in,
        std::ostream& out, std::ostream& err) {
    const engine::CommandLine global =
        engine::ParseCommandLine(args, GlobalOptions(), "nuvadmin", true);
    if (!global.error.empty()) {
        throw Failure{EXIT_USAGE, global.error};
    }
    if (global.version) {
        out << engine::VersionLine("nuvadmin") << "\n";
        return EXIT_OK;
    }
    if (global.positional.empty()) {
        if (global.help) {
            out << Usage();
            return EXIT_OK;
        }
        throw Failure{EXIT_USAGE, "no command given (see nuvadmin --help)"};
    }
    const Verb* verb = FindVerb(global.positional[0]);
    if (!verb) {
        throw Failure{EXIT_USAGE,
                      "unknown command " + global.positional[0] + " (see nuvadmin --help)"};
    }
    // The verb's words may carry its own options and the global ones too.
    std::vector<engine::CommandLineOption> options = GlobalOptions();
    options.insert(options.end(), verb->options.begin(), verb->options.end());
    const std::vector<std::string> rest(global.positional.begin() + 1, global.positional.end());
    engine::CommandLine line = engine::ParseCommandLine(rest, options, "nuvadmin " + verb->name);
    // Help is looked at before the parse error and the word count, so "nuvadmin policy --help"
    // prints the help although the word policy needs is missing.
    if (line.help || global.help) {
        out << VerbHelp(*verb);
        return EXIT_OK;
    }
    if (!line.error.empty()) {
        throw Failure{EXIT_USAGE, line.error};
    }
    if (line.positional.size() < verb->minWords || line.positional.size() > verb->maxWords) {
        throw Failure{EXIT_USAGE,
                      VerbUsageLine(*verb) + " (see nuvadmin " + verb->name + " --help)"};
    }
    // Options given before the verb join those given after it, so ctx.Option and ctx.Flag find
    // both in one place.
    for (const auto& [name, value] : global.values) {
        line.values.emplace(name, value);
    }
    line.flags.insert(global.flags.begin(), global.flags.end());

    VerbContext ctx(line.positional, line, in, out, err);
    // Progress is for someone watching: both streams on a terminal, so a redirected
    // or scripted run gets only its results.
    ctx.progress = !ctx.Flag("--quiet") && engine::StderrIsTerminal() && ::isatty(STDOUT_FILENO);
    if (!ctx.words.empty()) {
        ctx.table = ctx.words[0];
        table = ctx.table;
    }
    if (verb->store != StoreUse::None) {
        ctx.endpoint = ctx.Option("--endpoint");
        ctx.storePath = ctx.Option("--store");
        if (!ctx.endpoint.empty() && !ctx.storePath.empty()) {
            throw Failure{EXIT_USAGE, "give either --endpoint or --store, not both"};
        }
        // The environment is asked only when neither option was given, so an AWS_ENDPOINT_URL set
        // in the shell cannot redirect a run that names a --store file. A verb with
        // StoreUse::Optional may go on with both empty; Store() then throws if the verb calls it
        // after all.
        if (ctx.endpoint.empty() && ctx.storePath.empty()) {
            ctx.endpoint = engine::ResolveAwsEndpoint(engine::Settings::ProcessEnvironment(), {});
            if (ctx.endpoint.empty() && verb->store != StoreUse::Optional) {
                throw Failure{EXIT_USAGE,
                              "give --endpoint URL or --store FILE (see nuvadmin --help)"};
            }
        }
        // A mistyped --store must not leave an empty database behind: only the
        // commands that make tables or items may create the file.
        if (!ctx.storePath.empty() && verb->store != StoreUse::MayCreate &&
            !std::filesystem::exists(ctx.storePath)) {
            throw Failure{EXIT_USAGE, "no store file " + ctx.storePath +
                                          " (make one with: nuvadmin --store " + ctx.storePath +
                                          " create-tables)"};
        }
    }
    return verb->run(ctx);
}

}  // namespace

VerbContext::VerbContext(std::vector<std::string> words_, engine::CommandLine line_,
                         std::istream& in_, std::ostream& out_, std::ostream& err_)
    : words(std::move(words_)), line(std::move(line_)), in(in_), out(out_), err(err_) {}

VerbContext::~VerbContext() = default;

// Opens the store at the first call and keeps it for later ones, so a verb that never asks opens
// nothing. A borrowed store wins over endpoint and path.
dynamo::Store& VerbContext::Store() {
    if (borrowed_) {
        return *borrowed_;
    }
    if (!owned_) {
        if (endpoint.empty() && storePath.empty()) {
            throw Failure{EXIT_USAGE, "give --endpoint URL or --store FILE (see nuvadmin --help)"};
        }
        owned_ = OpenStore(endpoint, storePath);
    }
    return *owned_;
}

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err) {
    std::string table;  // the command's table, for the not-found message
    // Handlers are tried in order, so std::exception has to stay last: placed first, it would take
    // every type derived from it, and their own exit codes and the message made with the table's
    // name would be lost.
    try {
        return Run(args, table, in, out, err);
    } catch (const Failure& f) {
        err << "nuvadmin: " << f.message << "\n";
        return f.code;
    } catch (const dynamo::Error& e) {
        const ServerFailure failure = DescribeServerError(e, table);
        err << "nuvadmin: " << failure.message << "\n";
        return failure.code;
    } catch (const std::exception& e) {
        err << "nuvadmin: " << e.what() << "\n";
        return EXIT_FAILED;
    }
}

}  // namespace nuvadmin
