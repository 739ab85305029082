#pragma once
// Whole-file reading and crash-safe writing.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavik {

// Reads the whole file into bytes. On failure returns false, leaves bytes as it
// was and sets *error to "Cannot read PATH: REASON". A file holding more than
// maxBytes fails with "File too large" before more than maxBytes + 1 bytes
// are read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error,
                   std::size_t maxBytes = std::string::npos);

// Reads a whole file that must begin with signature and hold at most
// maxBytes (a whole number of MiB): empty when it was read and accepted, else
// the path and the reason ("PATH does not begin with "NAME"", "PATH is larger
// than 1 MiB, too large for a DAT file", "Cannot read PATH: REASON"); bytes
// change only on success.
std::string ReadSignedFile(const std::string& path, std::string& bytes, std::string_view signature, std::size_t maxBytes,
                           std::string_view kind);

// "PATH is larger than N MiB, too large for KIND": ReadSignedFile's refusal
// of a file above maxBytes, for a reader that learns its limit from the bytes.
std::string TooLargeRefusal(const std::string& path, std::size_t maxBytes, std::string_view kind);

// Replaces the file's content by bytes. A symbolic link is followed (a
// dangling one too: the file it names is created), so the link survives.
// - A regular file, or a name not yet taken: the bytes go into a fresh
//   temporary file in the same folder, which is synced to disk and renamed
//   over the target; then the folder is synced. The target holds either its
//   old or its new content, never a mix.
// - A character device or a FIFO: written in place; there is nothing to
//   rename, and a sync such a file does not support is not a failure.
// - A folder, a block device or a socket: refused.
// Every call is checked to the end. On failure returns false, removes the
// temporary file and sets *error to "Cannot write PATH: REASON"; the target is
// untouched, except that a failed sync of the folder after the rename is
// reported although the target already holds the new content, and a device
// or FIFO may have received part of the bytes.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// Writes every byte to an open descriptor (standard output, a pipe),
// retrying short writes and interrupted calls. On failure returns false and
// sets *error to "Cannot write NAME: REASON".
bool WriteToDescriptor(int fd, std::string_view bytes, const std::string& name, std::string* error);

// Whether both paths name one existing file (same device and inode, symbolic
// links followed): a hard link or another spelling of a path is the same file.
bool IsSameFile(const std::string& a, const std::string& b);
// Whether two outputs would land in one file: IsSameFile, or, where nothing
// is under either name yet, both spell the same place ("n.c", "./n.c",
// "sub/../n.c"; the folders' links followed).
bool IsSameOutput(const std::string& a, const std::string& b);

namespace detail {

// The system calls through which the writers above reach the file system, so
// that a test can watch their order and make any of them fail.
struct FileCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
};

// The real calls of the system.
FileCalls SystemFileCalls();
// Replaces the calls the writers make; SetFileCalls(SystemFileCalls())
// restores them.
void SetFileCalls(FileCalls calls);

}  // namespace detail
}  // namespace tavik
