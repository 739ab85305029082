#include "files/FileIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tavik {
namespace {

detail::FileCalls& Calls() {
    static detail::FileCalls calls = detail::SystemFileCalls();
    return calls;
}

bool SetError(std::string* error, const char* verb, const std::string& path, const std::string& reason) {
    if (error) *error = std::string("Cannot ") + verb + " " + path + ": " + reason;
    return false;
}

bool SetError(std::string* error, const char* verb, const std::string& path, int err) {
    return SetError(error, verb, path, std::strerror(err));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that a write to path really replaces: symbolic links are followed
// one by one, so that a dangling link leads to the missing file it names.
// Returns 0 or an errno value.
int ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        char link[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), link, sizeof link);
        if (n < 0) return errno;
        if (std::size_t(n) == sizeof link) return ENAMETOOLONG;
        const std::string next(link, std::size_t(n));
        target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// What a file that cannot be replaced is, for the refusal; empty for a kind
// that can be written.
const char* RefusedKind(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISBLK(mode)) return "Is a block device, not a file";
    if (S_ISSOCK(mode)) return "Is a socket, not a file";
    if (S_ISREG(mode) || S_ISCHR(mode) || S_ISFIFO(mode)) return "";
    return "Is not a regular file";
}

// A device or FIFO that has no data of its own to flush answers fsync so.
bool SyncUnsupported(int err) { return err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP || err == EROFS; }

// Returns 0 or the errno value of the failed call.
int WriteAll(int fd, std::string_view bytes) {
    constexpr std::size_t kMaxCall = std::size_t(1) << 30;
    while (!bytes.empty()) {
        const ssize_t n = Calls().write(fd, bytes.data(), std::min(bytes.size(), kMaxCall));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {  // a non-blocking pipe handed to us
                pollfd ready{fd, POLLOUT, 0};
                if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return errno;
        }
        if (n == 0) return EIO;  // no progress would loop for ever
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

// Creates a new, empty temporary file next to target; returns its descriptor
// (or -1 with errno set) and its path. The process id and a counter make the
// name unique; O_EXCL skips names left behind by an earlier process.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    // Room for the suffix within the 255 bytes of a file name.
    const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, 200) + ".tmp-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(counter++);
        // Mode 0666 less the umask, like any newly created file.
        const int fd = Calls().open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename durable. Returns 0 or an errno value; a folder the process
// may not open for reading cannot be synced and is left to the system.
int SyncFolder(const std::string& folder) {
    auto& calls = Calls();
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return errno == EACCES ? 0 : errno;
    int err = 0;
    if (calls.fsync(fd) != 0 && !SyncUnsupported(errno)) err = errno;
    if (calls.close(fd) != 0 && err == 0) err = errno;
    return err;
}

// A character device or FIFO: no temporary, no rename; the reader or the
// device takes the bytes as they come.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
    auto& calls = Calls();
    const int fd = calls.open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return SetError(error, "write", path, errno);
    int err = WriteAll(fd, bytes);
    if (err == 0 && calls.fsync(fd) != 0 && !SyncUnsupported(errno)) err = errno;
    if (calls.close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return SetError(error, "write", path, err);
    return true;
}

}  // namespace

namespace detail {

FileCalls SystemFileCalls() {
    return FileCalls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
}

void SetFileCalls(FileCalls calls) { Calls() = std::move(calls); }

}  // namespace detail

namespace {

// ReadWholeFile without the message: 0, or the errno value of the failure
// (EFBIG for a file holding more than maxBytes).
int ReadWhole(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    auto fail = [fd](int err) {
        close(fd);
        return err;
    };
    std::string content;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (std::uint64_t(st.st_size) > maxBytes) return fail(EFBIG);
        content.reserve(std::size_t(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        // Never more than one byte past the limit, even from a pipe.
        const std::size_t room = maxBytes - std::min(maxBytes, content.size());
        const std::size_t wanted = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t n = read(fd, buffer, wanted);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        content.append(buffer, std::size_t(n));
        if (content.size() > maxBytes) return fail(EFBIG);  // a file that grew, or one that is not a regular file
    }
    close(fd);
    bytes = std::move(content);
    return 0;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, std::size_t maxBytes) {
    if (const int err = ReadWhole(path, bytes, maxBytes)) return SetError(error, "read", path, err);
    return true;
}

std::string ReadSignedFile(const std::string& path, std::string& bytes, std::string_view signature, std::size_t maxBytes,
                           std::string_view kind) {
    std::string read;
    if (const int err = ReadWhole(path, read, maxBytes)) {
        if (err == EFBIG) return TooLargeRefusal(path, maxBytes, kind);
        std::string error;
        SetError(&error, "read", path, err);
        return error;
    }
    if (read.compare(0, signature.size(), signature) != 0) return path + " does not begin with \"" + std::string(signature) + "\"";
    bytes = std::move(read);
    return {};
}

std::string TooLargeRefusal(const std::string& path, std::size_t maxBytes, std::string_view kind) {
    return path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB, too large for " + std::string(kind);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    if (path.empty()) return SetError(error, "write", path, ENOENT);
    // The system follows the links here: only it can follow those that name
    // no path, such as /dev/stdout on a pipe or a terminal.
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return SetError(error, "write", path, errno);
    if (exists) {
        if (const std::string refused = RefusedKind(existing.st_mode); !refused.empty())
            return SetError(error, "write", path, refused);
        // Renaming over a device node or a FIFO would replace it by a plain file.
        if (!S_ISREG(existing.st_mode)) return WriteInPlace(path, bytes, error);
    }
    std::string target;
    if (const int err = ResolveTarget(path, target)) return SetError(error, "write", path, err);
    // A write-protected file stays protected, although its folder would allow
    // the rename.
    if (exists && access(target.c_str(), W_OK) != 0) return SetError(error, "write", path, errno);

    auto& calls = Calls();
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return SetError(error, "write", path, errno);
    auto fail = [&](int err, bool open) {
        if (open) calls.close(fd);
        unlink(tempPath.c_str());
        return SetError(error, "write", path, err);
    };

    // Keeps the file's permissions; a file system without them (FAT) refuses,
    // which is no reason to lose the save.
    if (exists) (void)fchmod(fd, existing.st_mode & 07777);
    if (const int err = WriteAll(fd, bytes)) return fail(err, true);
    if (calls.fsync(fd) != 0) return fail(errno, true);
    if (calls.close(fd) != 0) return fail(errno, false);
    if (calls.rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno, false);
    if (const int err = SyncFolder(FolderOf(target))) return SetError(error, "write", path, err);
    return true;
}

bool WriteToDescriptor(int fd, std::string_view bytes, const std::string& name, std::string* error) {
    if (const int err = WriteAll(fd, bytes)) return SetError(error, "write", name, err);
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool IsSameOutput(const std::string& a, const std::string& b) {
    if (IsSameFile(a, b)) return true;
    const auto place = [](const std::string& path) -> std::optional<std::filesystem::path> {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error) return std::nullopt;
        std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
        if (error) return std::nullopt;
        return canonical;
    };
    const auto first = place(a), second = place(b);
    return first && second && *first == *second;
}

}  // namespace tavik
