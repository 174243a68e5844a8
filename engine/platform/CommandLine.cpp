/*
 * Turns a program's argument words into a CommandLine by one left-to-right pass over them,
 * matching each dashed word against the caller's option table. Parsing stops at the first mistake,
 * leaving its text in the error field, so callers should check that before using the values. The
 * help text is built from the same table, which keeps it in step with what is accepted.
 */
#include "engine/platform/CommandLine.h"

#include "engine/platform/ApplicationInfo.h"

#include <unistd.h>

#include <algorithm>

namespace engine {

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<CommandLineOption>& options,
                             const std::string& program, bool stopAtPositional) {
    CommandLine line;
    const std::string hint = " (see " + program + " --help)";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // Everything after a bare "--" is positional, even words that start with a dash.
            line.positional.insert(line.positional.end(), args.begin() + static_cast<long>(i) + 1,
                                   args.end());
            break;
        }
        // An empty word and a lone "-" count as positional, not as options.
        if (a.size() < 2 || a[0] != '-' || a == "-") {
            line.positional.push_back(a);
            if (stopAtPositional) {
                line.positional.insert(line.positional.end(),
                                       args.begin() + static_cast<long>(i) + 1, args.end());
                break;
            }
            continue;
        }
        if (a == "--help" || a == "-h") {
            line.help = true;
            continue;
        }
        if (a == "--version") {
            line.version = true;
            continue;
        }
        // Without an "=", find gives npos and substr returns the whole word. "--out=a=b" splits at
        // the first "=" into the name "--out" and the value "a=b".
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const auto option =
            std::find_if(options.begin(), options.end(),
                         [&](const CommandLineOption& o) { return o.name == name; });
        if (option == options.end()) {
            line.error = "unknown option " + name + hint;
            return line;
        }
        if (option->valueName.empty()) {
            if (eq != std::string::npos) {
                line.error = name + " takes no value" + hint;
                return line;
            }
            line.flags.insert(name);
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as it stands, even with a leading dash, and the increment
            // keeps the loop from reading it again as an option.
            value = args[++i];
        }
        // Catches both "--name=" and an option that is the last word with nothing after it.
        if (value.empty()) {
            line.error = name + " needs " + option->valueName + hint;
            return line;
        }
        // A repeated option keeps its last value.
        line.values[name] = value;
    }
    return line;
}

std::string OptionsHelp(const std::vector<CommandLineOption>& options) {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(options.size() + 2);
    for (const auto& o : options) {
        rows.emplace_back(o.name + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
    }
    rows.emplace_back("--help", "this help");
    rows.emplace_back("--version", "the program's version");
    // The widest left column sets where the help texts start: with widths 6 and 13, the shorter
    // row gets 13 - 6 + 2 = 9 spaces and the longer one 2.
    std::size_t width = 0;
    for (const auto& [left, right] : rows) {
        width = std::max(width, left.size());
    }
    std::string out;
    for (const auto& [left, right] : rows) {
        out.append("  ")
            .append(left)
            .append(width - left.size() + 2, ' ')
            .append(right)
            .append("\n");
    }
    return out;
}

std::string VersionLine(const std::string& program) {
    return program + " " + ApplicationVersion();
}

bool StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace engine
