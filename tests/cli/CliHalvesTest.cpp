// tavik-cli runs render, print and import in tavik-cli-qt, found in the
// folder of the real executable or where the installation puts it: through
// a symbolic link from elsewhere, in an installed tree, and reported when it
// is missing.
#include "CliTestSupport.h"

using namespace tavik::test_support;
namespace fs = std::filesystem;

namespace {

class CliHalves : public CliFolderTest {
protected:
    // Runs program (not the built tavik-cli itself) in the test's folder.
    CliResult runAt(const fs::path& program, const std::vector<std::string>& args) const {
        std::string command = "cd " + Quote(dir_.string()) + " && " + Quote(program.string());
        for (const auto& arg : args) command += " " + Quote(arg);
        command += " >stdout 2>stderr </dev/null";
        const int status = std::system(command.c_str());
        CliResult result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Slurp(file("stdout"));
        result.err = Slurp(file("stderr"));
        fs::remove(file("stdout"));
        fs::remove(file("stderr"));
        return result;
    }
};

}  // namespace

// Catches the Qt half looked up beside the link or in the current folder
// instead of beside the real executable (an installed link in a bin folder).
TEST_F(CliHalves, ALinkFromElsewhereStillReachesTheQtHalf) {
    fs::create_directory(dir_ / "bin");
    fs::create_symlink(TAVIK_CLI, dir_ / "bin" / "tavik-cli");
    ASSERT_EQ(runAt(dir_ / "bin" / "tavik-cli", {"new", "art.dat"}).code, 0);
    const CliResult render = runAt(dir_ / "bin" / "tavik-cli", {"render", "art.dat", "art.png"});
    EXPECT_EQ(render.code, 0) << render.err;
    EXPECT_EQ(Slurp(file("art.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Catches an installed tavik-cli (bin/) that does not find its Qt half where
// the installation puts it (libexec/tavik/), in a tree anywhere.
TEST_F(CliHalves, AnInstalledTreeReachesTheQtHalf) {
    const fs::path bin = dir_ / "usr" / TAVIK_INSTALL_BINDIR, helpers = dir_ / "usr" / TAVIK_INSTALL_HELPERDIR;
    fs::create_directories(bin);
    fs::create_directories(helpers);
    fs::copy_file(TAVIK_CLI, bin / "tavik-cli");
    fs::copy_file(TAVIK_CLI_QT, helpers / "tavik-cli-qt");
    ASSERT_EQ(runAt(bin / "tavik-cli", {"new", "art.dat"}).code, 0);
    const CliResult render = runAt(bin / "tavik-cli", {"render", "art.dat", "art.png"});
    EXPECT_EQ(render.code, 0) << render.err;
    EXPECT_EQ(Slurp(file("art.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Catches a missing Qt half that crashes, exits 0 in silence or takes the
// commands of the core half down with it.
TEST_F(CliHalves, AMissingQtHalfIsReported) {
    fs::create_directory(dir_ / "alone");
    const fs::path alone = dir_ / "alone" / "tavik-cli";
    fs::copy_file(TAVIK_CLI, alone);
    const fs::path kBinToHelpers = fs::path(TAVIK_INSTALL_HELPERDIR).lexically_relative(TAVIK_INSTALL_BINDIR);
    ASSERT_EQ(runAt(alone, {"new", "art.dat"}).code, 0);
    const std::string art = Slurp(file("art.dat"));
    for (const char* command : {"render", "print", "import"}) {
        SCOPED_TRACE(command);
        const CliResult result = runAt(alone, {command, "art.dat", "out"});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "tavik-cli: cannot run " + (dir_ / "alone" / "tavik-cli-qt").string() + " or " +
                                  (dir_ / "alone" / kBinToHelpers / "tavik-cli-qt").lexically_normal().string() +
                                  ": No such file or directory\n");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(Slurp(file("art.dat")), art);
    EXPECT_FALSE(fs::exists(file("out")));
}
