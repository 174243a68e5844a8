#pragma once
// The one command-line reader of the programs: `--name VALUE`, `--name=VALUE` and
// flags, `--help` and `--version` for every program, and an unknown option refused
// with a hint, so the three programs behave alike.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct CommandLineOption {
    std::string name;       // "--script"
    std::string valueName;  // "FILE"; empty for a flag
    std::string help;
};

struct CommandLine {
    std::map<std::string, std::string> values;  // options with a value, by name
    std::set<std::string> flags;
    std::vector<std::string> positional;
    bool help = false;
    bool version = false;
    std::string error;  // empty when the line was understood

    bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
    std::optional<std::string> Value(const std::string& name) const;
};

// Reads `args` (without the program name). With `stopAtPositional`, the options end
// at the first positional word and the rest is positional (a command and its words).
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<CommandLineOption>& options,
                             const std::string& program, bool stopAtPositional = false);

// The options' help lines, aligned, with --help and --version.
std::string OptionsHelp(const std::vector<CommandLineOption>& options);

// "PROGRAM VERSION"
std::string VersionLine(const std::string& program);

// True when standard error is a terminal: progress lines are only written there.
bool StderrIsTerminal();

}  // namespace engine
