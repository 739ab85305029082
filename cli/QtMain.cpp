// tavik-cli-qt: the commands of tavik-cli that need Qt Gui (render, print,
// import). tavik-cli runs it in its own place with the same arguments (see
// main.cpp); it is not meant to be started by hand.
#include <csignal>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "CommandHelp.h"
#include "Commands.h"

namespace {

using namespace tavik::cli;

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

constexpr Command kQtCommands[] = {
    {"render", RunRender},
    {"print", RunPrint},
    {"import", RunImport},
};

}  // namespace

int main(int argc, char** argv) {
    // As in tavik-cli: a reader that went away makes the write fail.
    std::signal(SIGPIPE, SIG_IGN);

    if (argc < 2) return TopUsageError("missing command");
    // Run by hand, it answers help as tavik-cli does.
    if (const auto answered = AnswerHelpRequest({argv + 1, argv + argc})) return *answered;
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : kQtCommands)
        if (name == command.name) return command.run(args);
    return TopUsageError("unknown command '" + name + "'");
}
