// The prototype files on any content: the target check passes exactly for
// 8000 to 32767 bytes holding "PROTOTYPE", and the list file gives its first
// line without CRs (an empty list file is deleted).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "files/Prototype.h"
#include "files/TextLine.h"

using namespace tavik;

namespace {

// A folder of this process's own under TMPDIR, removed at exit (the name is
// never destroyed, so the exit handler can still read it).
const std::string& Folder() {
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* name = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/tavik-fuzz-XXXXXX");
        FUZZ_CHECK(mkdtemp(name->data()) != nullptr);
        std::atexit([] {
            unlink((Folder() + "/target").c_str());
            rmdir(Folder().c_str());
        });
        return name;
    }();
    return *folder;
}

void Write(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()));
    FUZZ_CHECK(close(fd) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = Folder() + "/target";
    Write(path, bytes);

    const bool expected = size >= std::size_t(kPrototypeMinBytes) && size <= std::size_t(kPrototypeMaxBytes) &&
                          bytes.find(kPrototypeMarker) != std::string_view::npos;
    FUZZ_CHECK(PrototypeCheck(path) == expected);

    std::string first;
    for (const char ch : bytes.substr(0, bytes.find('\n')))
        if (ch != '\r') first += ch;
    FUZZ_CHECK(ReadPrototypePath(path) == first);
    FUZZ_CHECK((access(path.c_str(), F_OK) == 0) == (size != 0));
    return 0;
}
