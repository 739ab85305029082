// tavik-cli: batch jobs on graphics files for game builds.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "Usage: tavik-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::puts(TAVIK_VERSION);
        return 0;
    }
    std::fprintf(stderr, "tavik-cli: unknown command '%s'\n", command.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}
