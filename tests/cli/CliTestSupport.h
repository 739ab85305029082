#pragma once
// Running the built tavik-cli from the command-line tests.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavik::test_support {

struct CliResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The argument quoted for the shell.
inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (const char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs tavik-cli inside folder (so that a stray file named "-" would land
// there) with the arguments, standard input empty, and captures its output
// streams. prefix comes before the program ("env -u XDG_RUNTIME_DIR");
// program is the tavik-cli to run.
inline CliResult RunCli(const std::filesystem::path& folder, const std::vector<std::string>& args,
                        const std::string& prefix = "", const std::string& program = TAVIK_CLI) {
    const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
    std::string command = "cd " + Quote(folder.string()) + " && " + prefix + (prefix.empty() ? "" : " ") + Quote(program);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    const int status = std::system(command.c_str());
    CliResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(out);
    result.err = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

// Whether err is what bad usage of command prints (command "": bad usage
// outside any command): one line with the reason, then the usage of that
// command only, ending where its help is; never the list of commands.
inline ::testing::AssertionResult IsUsageError(const std::string& err, const std::string& command) {
    const std::size_t reasonEnd = err.find('\n');
    const std::string usage = err.substr(reasonEnd == std::string::npos ? err.size() : reasonEnd + 1);
    const std::string start = "Usage: tavik-cli " + (command.empty() ? std::string("COMMAND [ARGS]\n") : command + " ");
    const std::string end = command.empty() ? "\nTry 'tavik-cli --help' for the list of commands.\n"
                                            : "\nTry 'tavik-cli help " + command + "' for more.\n";
    if (err.rfind("tavik-cli: ", 0) != 0 || usage.rfind(start, 0) != 0 || usage.size() < end.size() ||
        usage.compare(usage.size() - end.size(), end.size(), end) != 0 || usage.find("tavik-cli: ") != std::string::npos ||
        usage.find("Commands:") != std::string::npos)
        return ::testing::AssertionFailure() << "not the usage error of '" << command << "':\n" << err;
    return ::testing::AssertionSuccess();
}

// A test with a temporary folder of its own for tavik-cli's files.
class CliFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tavik-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    CliResult run(const std::vector<std::string>& args) const { return RunCli(dir_, args); }
    // The folder's files, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

}  // namespace tavik::test_support
