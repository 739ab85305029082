#include "files/Prototype.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "files/FileIo.h"
#include "files/TextLine.h"

namespace tavik {

namespace {

// Enough for any path; the rest of a longer file is never needed.
constexpr std::size_t kListFilePrefix = 64 * 1024;

}  // namespace

std::string ReadPrototypePath(const std::string& listFile) {
    struct stat st {};
    if (stat(listFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (st.st_size == 0) {
        ::unlink(listFile.c_str());
        return {};
    }
    std::ifstream in(listFile, std::ios::binary);
    std::string prefix(kListFilePrefix, '\0');
    in.read(prefix.data(), std::streamsize(prefix.size()));
    prefix.resize(std::size_t(in.gcount()));
    return TextLineReader(prefix).ReadTextLine();
}

bool PrototypeCheck(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size < kPrototypeMinBytes || st.st_size > kPrototypeMaxBytes) return false;
    std::string bytes;
    // A file that grew past the bound since the size was read fails too.
    if (!ReadWholeFile(path, bytes, nullptr, std::size_t(kPrototypeMaxBytes))) return false;
    if (bytes.size() < std::size_t(kPrototypeMinBytes)) return false;
    return bytes.find(kPrototypeMarker) != std::string::npos;
}

}  // namespace tavik
