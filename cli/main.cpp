// tavik-cli: batch jobs on graphics files for game builds. main only picks
// the command; each command has a file of its own.
//
// The commands that draw images or PDF pages (render, print, import) need Qt
// Gui, whose forty-odd libraries would slow every other command down. They
// live in tavik-cli-qt (QtMain.cpp), which this executable links against the
// core alone and runs in its own place, with the same arguments, from its own
// folder (the build tree) or from TAVIK_CLI_QT_DIR relative to it (installed:
// libexec/tavik/): their help, messages and exit codes stay tavik-cli's.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CliSupport.h"
#include "CommandHelp.h"
#include "Commands.h"

namespace {

using namespace tavik::cli;

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);  // null: runs in tavik-cli-qt
};

constexpr Command kCommands[] = {
    {"new", RunNew},
    {"render", nullptr},
    {"print", nullptr},
    {"export-c", RunExportC},
    {"export-asm", RunExportAsm},
    {"save-font", RunSaveFont},
    {"load-font", RunLoadFont},
    {"import", nullptr},
    {"rom", RunRom},
    {"project", RunProject},
};

// Replaces this process by tavik-cli-qt from the folder of this executable
// (symbolic links resolved), else from TAVIK_CLI_QT_DIR relative to that
// folder, with the same arguments; returns on failure.
int RunInQtHalf(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return Failure("cannot find the folder of tavik-cli: " + error.message());
    const std::filesystem::path folder = self.parent_path();
    const std::string paths[] = {(folder / TAVIK_CLI_QT).string(),
                                 (folder / TAVIK_CLI_QT_DIR / TAVIK_CLI_QT).lexically_normal().string()};
    for (const std::string& path : paths) {
        execv(path.c_str(), argv);
        if (errno != ENOENT) return Failure("cannot run " + path + ": " + std::strerror(errno));
    }
    return Failure("cannot run " + paths[0] + " or " + paths[1] + ": " + std::strerror(ENOENT));
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away must make the write fail (exit 1 with a
    // message), not end the process as if it had succeeded in silence.
    std::signal(SIGPIPE, SIG_IGN);

    if (argc < 2) return TopUsageError("missing command");
    // Help is answered here, for the commands of tavik-cli-qt too.
    if (const auto answered = AnswerHelpRequest({argv + 1, argv + argc})) return *answered;
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (name == "--version") {
        if (!args.empty()) return TopUsageError("too many arguments");
        return PrintOutput(TAVIK_VERSION "\n");
    }
    for (const Command& command : kCommands)
        if (name == command.name) return command.run ? command.run(args) : RunInQtHalf(argv);
    return TopUsageError("unknown command '" + name + "'");
}
