#pragma once
// The help of tavik-cli: one record per command, from which the command list
// (--help), each command's own help (help CMD, CMD --help) and the usage
// shown with a usage error are all made. docs/man/tavik-cli.1 holds the same
// words (tests/cli/HelpManPageTest.cpp compares them).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::cli {

// A term and its meaning: an option ("--scale K") or a value ("screen").
struct HelpTerm {
    std::string_view term;
    std::string_view meaning;
};

// A list of terms under a heading of its own ("Views:").
struct HelpList {
    std::string_view heading;
    std::vector<HelpTerm> terms;
};

struct CommandHelp {
    std::string_view name;
    std::string_view summary;   // for the list: "write the tables as C source"
    std::string_view synopsis;  // after "tavik-cli ": "new [--force] OUT.dat"
    std::vector<std::string_view> description;  // paragraphs
    // An option whose term holds a space ("--scale K") takes the argument
    // after it as its value.
    std::vector<HelpTerm> options;
    std::vector<HelpList> lists;  // after the options
    std::vector<std::string_view> examples;  // whole command lines
};

// The commands, in the order of the list.
const std::vector<CommandHelp>& AllCommandHelp();
// The command of that name; null when there is none.
const CommandHelp* FindCommandHelp(std::string_view name);

// The list of commands, for --help: at most 24 lines of 80 columns.
std::string CommandListText();
// A command's own help, for help CMD and CMD --help.
std::string CommandHelpText(const CommandHelp& command);
// The synopsis of a command and where its help is, for a usage error.
std::string CommandUsageText(const CommandHelp& command);
// The short usage of tavik-cli and where the list is, for a usage error
// outside any command.
std::string TopUsageText();

// The answer to a request for help among the arguments of tavik-cli (its
// argv after the program name): "--help" or "-h" alone, "help [COMMAND]", or
// a command with "--help" or "-h" among its options (before "--", and not as
// the value of an option). The help goes to standard output; the result is
// the exit code (also of a bad request), or nothing when no help was asked.
std::optional<int> AnswerHelpRequest(const std::vector<std::string>& arguments);

}  // namespace tavik::cli
