// tavik-cli: batch jobs on graphics files for game builds. main only picks
// the command; each command has a file of its own.
#include <csignal>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Commands.h"

namespace {

using namespace tavik::cli;

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {
    {"new", RunNew},
    {"render", RunRender},
    {"print", RunPrint},
    {"export-c", RunExportC},
    {"export-asm", RunExportAsm},
    {"save-font", RunSaveFont},
    {"load-font", RunLoadFont},
    {"import", RunImport},
};

// Text for standard output, checked like any other output.
int Print(const std::string& text) {
    std::string error;
    return WriteOutput("-", text, &error) ? 0 : Failure(error);
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away must make the write fail (exit 1 with a
    // message), not end the process as if it had succeeded in silence.
    std::signal(SIGPIPE, SIG_IGN);

    if (argc < 2) return UsageError("missing command");
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (name == "--help" || name == "-h") {
        if (!args.empty()) return UsageError("too many arguments");
        return Print(kUsage);
    }
    if (name == "--version") {
        if (!args.empty()) return UsageError("too many arguments");
        return Print(TAVIK_VERSION "\n");
    }
    for (const Command& command : kCommands)
        if (name == command.name) return command.run(args);
    return UsageError("unknown command '" + name + "'");
}
