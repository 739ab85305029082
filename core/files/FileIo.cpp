#include "files/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace tavik {
namespace {

detail::WriteFaultHook& FaultHook() {
    static detail::WriteFaultHook hook;
    return hook;
}

// errno value injected for this step, 0 when the step should run normally.
int InjectedFault(detail::WriteStep step) {
    const auto& hook = FaultHook();
    return hook ? hook(step) : 0;
}

void SetError(std::string* error, const char* verb, const std::string& path, int err) {
    if (error) *error = std::string("Cannot ") + verb + " " + path + ": " + std::strerror(err);
}

// The file that a write to path really replaces: a symbolic link is followed,
// so the link itself survives the rename.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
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

// Creates a new, empty temporary file next to target; returns its descriptor
// (or -1 with errno set) and its path.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    if (const int fault = InjectedFault(detail::WriteStep::Create)) {
        errno = fault;
        return -1;
    }
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::string stem = FolderOf(target) + "/." + NameOf(target) + ".tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random() % 1000000u);
        // Mode 0666 less the umask, like any newly created file.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (const int fault = InjectedFault(detail::WriteStep::Write)) {
            errno = fault;
            return false;
        }
        const std::size_t chunk = std::min(detail::kWriteChunk, bytes.size() - done);
        const ssize_t n = write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename has already replaced the file
    close(fd);
}

}  // namespace

namespace detail {
void SetWriteFaultHook(WriteFaultHook hook) { FaultHook() = std::move(hook); }
}  // namespace detail

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "read", path, errno);
        return false;
    }
    std::string content;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) content.reserve(std::size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            SetError(error, "read", path, err);
            return false;
        }
        content.append(buffer, std::size_t(n));
    }
    close(fd);
    bytes = std::move(content);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    if (path.empty()) {
        SetError(error, "write", path, ENOENT);
        return false;
    }
    const std::string target = ResolveTarget(path);

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        SetError(error, "write", path, EISDIR);
        return false;
    }
    // A write-protected file stays protected, although its folder would allow
    // the rename.
    if (exists && access(target.c_str(), W_OK) != 0) {
        SetError(error, "write", path, errno);
        return false;
    }

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        SetError(error, "write", path, errno);
        return false;
    }
    auto fail = [&](int err, bool open) {
        if (open) close(fd);
        unlink(tempPath.c_str());
        SetError(error, "write", path, err);
        return false;
    };

    if (exists) fchmod(fd, existing.st_mode & 07777);  // keep the file's permissions
    if (!WriteAll(fd, bytes)) return fail(errno, true);
    if (const int fault = InjectedFault(detail::WriteStep::Sync)) return fail(fault, true);
    if (fsync(fd) != 0) return fail(errno, true);
    if (const int fault = InjectedFault(detail::WriteStep::Close)) return fail(fault, true);
    if (close(fd) != 0) return fail(errno, false);
    if (const int fault = InjectedFault(detail::WriteStep::Rename)) return fail(fault, false);
    if (rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno, false);
    SyncFolder(FolderOf(target));
    return true;
}

}  // namespace tavik
