#pragma once
// One nuvadmin command: its words, its options, whether it needs the store, and
// the function that runs it. Each verb lives in its own file and is listed once
// in VerbList.h, so a new verb is one file plus one line.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "dynamo/Store.h"
#include "engine/platform/CommandLine.h"

namespace nuvadmin {

// Exit codes; "not found" differs from a failure so scripts can tell them apart,
// and `check` uses 4 for "the content has problems".
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_FOUND = 3;
constexpr int EXIT_PROBLEMS = 4;

// Thrown by a verb to end with one line on standard error.
struct Failure {
    int code;
    std::string message;
};

enum class StoreUse {
    None,       // works on files only
    Existing,   // reads or writes a store that must already be there
    MayCreate,  // may create the embedded store file (create-tables)
    Optional,   // works on files, or on a store when one is given
};

class VerbContext {
public:
    VerbContext(std::vector<std::string> words, engine::CommandLine line, std::istream& in,
                std::ostream& out, std::ostream& err);
    ~VerbContext();

    std::vector<std::string> words;  // after the verb's name
    engine::CommandLine line;        // the global and the verb's own options
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool progress = false;  // progress lines wanted (a terminal, no --quiet)
    std::string table;      // the verb's table, for the not-found message
    std::string endpoint;   // --endpoint (or the environment's), when no --store
    std::string storePath;  // --store

    bool Flag(const std::string& name) const { return line.flags.count(name) > 0; }
    std::string Option(const std::string& name) const { return line.Value(name).value_or(""); }

    // The store of --endpoint or --store, opened at the first call.
    dynamo::Store& Store();
    // For tests: a store to use instead of opening one.
    void UseStore(dynamo::Store& store) { borrowed_ = &store; }

private:
    dynamo::Store* borrowed_ = nullptr;
    std::unique_ptr<dynamo::Store> owned_;
};

struct Verb {
    std::string name;
    std::string usage;  // "get TABLE KEY"
    std::string help;   // one line or a few
    std::size_t minWords = 0;
    std::size_t maxWords = 0;
    StoreUse store = StoreUse::Existing;
    std::vector<engine::CommandLineOption> options;  // the verb's own
    std::function<int(VerbContext&)> run;
};

// Every verb, in the order --help lists them.
const std::vector<const Verb*>& Verbs();

// The whole program: parses `args` (without the program name), runs the verb,
// and turns every failure into one line on `err` and an exit code.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err);

}  // namespace nuvadmin
