#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FifoReader.h"
#include "OrdinaryUser.h"
#include "files/DatFile.h"
#include "files/FileIo.h"

using namespace tavik;
namespace fs = std::filesystem;

using tavik::test_support::FifoReader;
using tavik::test_support::GiveToOrdinaryUser;
using tavik::test_support::RunAsOrdinaryUser;

namespace {

std::string Binary(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 31 + i / 7);
    return bytes;
}

// A failure to inject: the occurrence-th call equal to call fails with err.
struct Fault {
    std::string call;
    int occurrence = 1;
    int err = 0;
};

class FileIoTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-io-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        detail::SetFileCalls(detail::SystemFileCalls());
        fs::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // What a path is to the writer: "folder", "temp" (a hidden file next to
    // the target) or the file's own name.
    std::string role(const std::string& path) const {
        if (path == dir_.string()) return "folder";
        const std::string name = fs::path(path).filename().string();
        if (name.rfind('.', 0) == 0 && name.find(".tmp-") != std::string::npos) return "temp";
        return name;
    }

    // Routes the writer's calls through the real ones, recording each as
    // "CALL ROLE". The failing call is not made (a failing close still frees
    // the descriptor).
    // maxWrite caps each write, as a pipe or a full disk may.
    void watch(Fault fault = {}, std::size_t maxWrite = std::size_t(-1), bool interruptWrites = false) {
        fault_ = fault;
        seen_ = 0;
        calls_.clear();
        detail::FileCalls calls;
        calls.open = [this](const char* path, int flags, mode_t mode) {
            if (fails("open " + role(path))) return -1;
            const int fd = ::open(path, flags, mode);
            if (fd >= 0) roles_[fd] = role(path);
            return fd;
        };
        calls.write = [this, maxWrite, interruptWrites](int fd, const void* data, std::size_t size) -> ssize_t {
            if (fails("write " + roles_[fd])) return -1;
            if (interruptWrites && calls_.size() % 2 == 0) {
                errno = EINTR;
                return -1;
            }
            return ::write(fd, data, std::min(size, maxWrite));
        };
        calls.fsync = [this](int fd) { return fails("fsync " + roles_[fd]) ? -1 : ::fsync(fd); };
        calls.close = [this](int fd) {
            const bool failed = fails("close " + roles_[fd]);
            roles_.erase(fd);
            const int result = ::close(fd);
            if (failed) errno = fault_.err;
            return failed ? -1 : result;
        };
        calls.rename = [this](const char* from, const char* to) {
            return fails("rename " + role(from) + " " + role(to)) ? -1 : ::rename(from, to);
        };
        detail::SetFileCalls(calls);
    }
    bool fails(const std::string& call) {
        calls_.push_back(call);
        if (call != fault_.call || ++seen_ != fault_.occurrence) return false;
        errno = fault_.err;
        return true;
    }

    fs::path dir_;
    std::vector<std::string> calls_;
    std::map<int, std::string> roles_;
    Fault fault_;
    int seen_ = 0;
};


}  // namespace

TEST_F(FileIoTest, ReadsAndWritesBinaryContentExactly) {
    const std::string path = file("data.bin");
    const std::string bytes = Binary(3 * 4096 + 123);  // NULs included
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, bytes, &error)) << error;
    std::string read = "old";
    ASSERT_TRUE(ReadWholeFile(path, read, &error)) << error;
    EXPECT_TRUE(read == bytes);

    // Replacing a longer file leaves only the new content; no temporary remains.
    ASSERT_TRUE(WriteFileAtomically(path, "short", &error)) << error;
    EXPECT_EQ(slurp(path), "short");
    EXPECT_EQ(listing(), std::vector<std::string>{"data.bin"});

    ASSERT_TRUE(WriteFileAtomically(path, "", &error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileIoTest, ReadFailureNamesThePathAndLeavesTheBytes) {
    const struct { std::string path; const char* reason; } cases[] = {
        {file("missing.dat"), "No such file or directory"},
        {dir_.string(), "Is a directory"},
        {file("missing/inner.dat"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string bytes = "unchanged", error;
        EXPECT_FALSE(ReadWholeFile(c.path, bytes, &error));
        EXPECT_EQ(bytes, "unchanged");
        EXPECT_EQ(error, "Cannot read " + c.path + ": " + c.reason);
    }
}

// Every way a file the user chose can fail to load: a clear reason naming
// the path, and the caller's bytes as they were. An unreadable file shows
// only to an ordinary user: the check runs as one.
TEST_F(FileIoTest, SignedReadFaultsNameThePathAndTheReason) {
    spit(file("empty.dat"), "");
    spit(file("huge.dat"), "NAME" + std::string(8 << 20, ' '));  // 8 MiB
    spit(file("locked.dat"), "NAME    DB      $00");
    ASSERT_TRUE(GiveToOrdinaryUser(dir_.string()));
    fs::permissions(file("locked.dat"), fs::perms::none);
    fs::create_directory(file("folder.dat"));
    const struct { const char* name; std::string message; bool asOrdinaryUser; } cases[] = {
        {"missing.dat", "Cannot read " + file("missing.dat") + ": No such file or directory", false},
        {"folder.dat", "Cannot read " + file("folder.dat") + ": Is a directory", false},
        {"empty.dat", file("empty.dat") + " does not begin with \"NAME\"", false},
        {"huge.dat", file("huge.dat") + " is larger than 1 MiB, too large for a DAT file", false},
        {"locked.dat", "Cannot read " + file("locked.dat") + ": Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = [&] {
            std::string bytes = "unchanged";
            const std::string refusal = ReadSignedFile(file(c.name), bytes, "NAME", kMaxDatFileSize, "a DAT file");
            return refusal + (bytes == "unchanged" ? "" : " (bytes changed)");
        };
        if (!c.asOrdinaryUser) {
            EXPECT_EQ(read(), c.message);
            continue;
        }
        const std::optional<std::string> refusal = RunAsOrdinaryUser(read);
        if (!refusal) GTEST_SKIP() << "cannot switch to an ordinary user here";
        EXPECT_EQ(*refusal, c.message);
    }
}

// A folder the user may not write to: the save is refused with the reason,
// the file in it keeps its bytes and no temporary file is left.
TEST_F(FileIoTest, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
    const std::string locked = file("locked");
    fs::create_directory(locked);
    spit(locked + "/doc.dat", "previous");
    ASSERT_TRUE(GiveToOrdinaryUser(dir_.string()) && GiveToOrdinaryUser(locked) && GiveToOrdinaryUser(locked + "/doc.dat"));
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::optional<std::string> errors = RunAsOrdinaryUser([&] {
        std::string replace, create;
        WriteFileAtomically(locked + "/doc.dat", "new", &replace);
        WriteFileAtomically(locked + "/new.dat", "new", &create);
        return replace + "|" + create;
    });
    fs::permissions(locked, fs::perms::owner_all);
    if (!errors) GTEST_SKIP() << "cannot switch to an ordinary user here";
    EXPECT_EQ(*errors, "Cannot write " + locked + "/doc.dat: Permission denied|Cannot write " + locked + "/new.dat: Permission denied");
    EXPECT_EQ(slurp(locked + "/doc.dat"), "previous");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(locked)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"doc.dat"});
}

// Catches a limit applied only to a file's stated size (a FIFO has none) or
// off by one.
TEST_F(FileIoTest, ReadLimitHoldsAtItsBoundaryAndForFifos) {
    spit(file("limit"), std::string(100, 'a'));
    spit(file("over"), std::string(101, 'a'));
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(file("fifo"), std::ios::binary) << std::string(101, 'a'); });
    for (const char* name : {"limit", "over", "fifo"}) {
        SCOPED_TRACE(name);
        std::string bytes = "unchanged", error;
        const bool read = ReadWholeFile(file(name), bytes, &error, 100);
        if (std::string(name) == "limit") {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(bytes.size(), 100u);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(bytes, "unchanged");
            EXPECT_EQ(error, "Cannot read " + file(name) + ": File too large");
        }
    }
    writer.join();
}

// Leaving out the sync of the temporary file (before the rename) or of the
// folder (after it), or closing after the rename, changes this sequence.
TEST_F(FileIoTest, SaveSyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    const std::vector<std::string> expected = {
        "open temp", "write temp", "fsync temp", "close temp", "rename temp doc.dat", "open folder", "fsync folder", "close folder",
    };
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing" : "creating");
        if (existed) spit(file("doc.dat"), "old");
        watch();
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(file("doc.dat"), "new", &error)) << error;
        EXPECT_EQ(calls_, expected);
        EXPECT_EQ(slurp(file("doc.dat")), "new");
    }
}

// Catches a short write taken for the whole, and an interrupted call taken
// for a failure.
TEST_F(FileIoTest, ShortAndInterruptedWritesDeliverEveryByte) {
    const std::string bytes = Binary(10000);
    watch({}, 999, true);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file("doc.dat"), bytes, &error)) << error;
    EXPECT_TRUE(slurp(file("doc.dat")) == bytes);
    EXPECT_GT(std::count(calls_.begin(), calls_.end(), "write temp"), 20);
}

// A save that fails at any call, including one cut off after part of the
// data, leaves the previous file byte for byte and no temporary file behind.
TEST_F(FileIoTest, FailedCallKeepsThePreviousFile) {
    const Fault cases[] = {
        {"open temp", 1, EACCES},
        {"write temp", 1, ENOSPC},
        {"write temp", 3, EIO},  // after two short writes
        {"fsync temp", 1, EIO},
        {"close temp", 1, EDQUOT},
        {"rename temp doc.dat", 1, EXDEV},
    };
    const std::string path = file("doc.dat");
    const std::string previous = Binary(5000);
    const std::string next = DatFileBytes(GraphicsSet{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + " #" + std::to_string(c.occurrence));
        for (const bool existed : {true, false}) {
            if (existed) spit(path, previous);
            else fs::remove(path);
            watch(c, 4096);
            std::string error;
            EXPECT_FALSE(WriteFileAtomically(path, next, &error));
            EXPECT_EQ(error, "Cannot write " + path + ": " + std::strerror(c.err));
            EXPECT_TRUE(roles_.empty()) << "a descriptor was left open";
            if (existed) {
                EXPECT_TRUE(slurp(path) == previous);
                EXPECT_EQ(listing(), std::vector<std::string>{"doc.dat"});
            } else {
                EXPECT_TRUE(listing().empty());
            }
        }
    }
    // With the fault gone the same save succeeds.
    detail::SetFileCalls(detail::SystemFileCalls());
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, next, &error)) << error;
    EXPECT_TRUE(slurp(path) == next);
}

// After the rename the new content is in place, but a failed folder sync means
// it may not survive a crash: the caller must hear of it.
TEST_F(FileIoTest, FailedFolderSyncIsReported) {
    spit(file("doc.dat"), "old");
    for (const char* call : {"open folder", "fsync folder", "close folder"}) {
        SCOPED_TRACE(call);
        watch({call, 1, EIO});
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(file("doc.dat"), "new", &error));
        EXPECT_EQ(error, "Cannot write " + file("doc.dat") + ": Input/output error");
        EXPECT_EQ(listing(), std::vector<std::string>{"doc.dat"});
    }
    // A folder that does not support syncing is no failure.
    watch({"fsync folder", 1, EINVAL});
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(file("doc.dat"), "new", &error)) << error;
}

TEST_F(FileIoTest, WriteDatFileFailureLeavesThePreviousFile) {
    const std::string path = file("game.dat");
    const std::string previous = DatFileBytes(GraphicsSet{});
    spit(path, previous);
    watch({"rename temp game.dat", 1, ENOSPC});
    GraphicsSet set{};
    set.NameTable[0][0] = 1;
    std::string error;
    EXPECT_FALSE(WriteDatFile(path, set, &error));
    EXPECT_EQ(error, "Cannot write " + path + ": No space left on device");
    EXPECT_TRUE(slurp(path) == previous);
    EXPECT_EQ(listing(), std::vector<std::string>{"game.dat"});
}

// Catches a rename over the link itself, which would turn it into a file.
TEST_F(FileIoTest, ReplacingKeepsPermissionsAndSymbolicLinks) {
    const std::string path = file("real.dat");
    spit(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.dat", file("link.dat"));
    fs::create_symlink("link.dat", file("chain.dat"));
    fs::create_symlink("later.dat", file("dangling.dat"));

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file("link.dat"), "new", &error)) << error;
    EXPECT_EQ(slurp(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(file("chain.dat"), "newer", &error)) << error;
    EXPECT_EQ(slurp(path), "newer");
    // A dangling link creates the file it names.
    ASSERT_TRUE(WriteFileAtomically(file("dangling.dat"), "created", &error)) << error;
    EXPECT_EQ(slurp(file("later.dat")), "created");
    for (const char* link : {"link.dat", "chain.dat", "dangling.dat"}) EXPECT_TRUE(fs::is_symlink(file(link))) << link;
    EXPECT_EQ(listing(), (std::vector<std::string>{"chain.dat", "dangling.dat", "later.dat", "link.dat", "real.dat"}));
}

// A FIFO gets the bytes in place: a rename would replace it by a plain file
// that its reader never sees.
TEST_F(FileIoTest, FifoIsWrittenInPlace) {
    const std::string fifo = file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = Binary(70000);  // more than a pipe holds at once
    FifoReader reader(fifo);
    watch();
    std::string error;
    const bool written = WriteFileAtomically(fifo, bytes, &error);
    const std::vector<std::string> calls = calls_;
    detail::SetFileCalls(detail::SystemFileCalls());
    EXPECT_TRUE(reader.finish() == bytes);
    ASSERT_TRUE(written) << error;
    calls_.erase(std::unique(calls_.begin(), calls_.end()), calls_.end());
    EXPECT_EQ(calls_, (std::vector<std::string>{"open pipe", "write pipe", "fsync pipe", "close pipe"}));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(listing(), std::vector<std::string>{"pipe"});
}

// A link that names no path, as /dev/stdout does on a pipe: catches following
// links by their text alone, which leads nowhere.
TEST_F(FileIoTest, LinkToAnOpenPipeIsWrittenInPlace) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string magic = "/proc/self/fd/" + std::to_string(ends[1]);
    fs::create_symlink(magic, file("stdout"));
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(magic, "direct ", &error)) << error;
    EXPECT_TRUE(WriteFileAtomically(file("stdout"), "linked", &error)) << error;
    ::close(ends[1]);
    std::string received(64, '\0');
    const ssize_t n = ::read(ends[0], received.data(), received.size());
    ::close(ends[0]);
    received.resize(std::size_t(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(received, "direct linked");
    EXPECT_TRUE(fs::is_symlink(file("stdout")));
    EXPECT_EQ(listing(), std::vector<std::string>{"stdout"});
}

// Device nodes made in the test's own folder: 1:3 takes every byte and cannot
// be synced, 1:7 fails every write with ENOSPC. Either stays a device.
TEST_F(FileIoTest, CharacterDeviceIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    const std::string null = file("null"), full = file("full");
    if (mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 || mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "mknod: " << std::strerror(errno);
    const int probe = ::open(null.c_str(), O_WRONLY);
    if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
    ::close(probe);

    std::string error;
    EXPECT_TRUE(WriteFileAtomically(null, "bytes", &error)) << error;
    EXPECT_FALSE(WriteFileAtomically(full, "bytes", &error));
    EXPECT_EQ(error, "Cannot write " + full + ": No space left on device");
    for (const auto& node : {null, full}) EXPECT_TRUE(fs::is_character_file(node)) << node;
    EXPECT_EQ(listing(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(FileIoTest, WriteFailureNamesThePathAndReplacesNothing) {
    struct Case { std::string path; std::string reason; };
    std::vector<Case> cases = {
        {file("no/folder/x.dat"), "No such file or directory"},
        {dir_.string(), "Is a directory"},
    };
    // A socket and a block device, where they can be made. 0:0 names no
    // device, so that even a faulty writer could not reach one.
    const std::string socketPath = file("socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    if (socketPath.size() < sizeof address.sun_path) {
        std::strcpy(address.sun_path, socketPath.c_str());
        if (bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            cases.push_back({socketPath, "Is a socket, not a file"});
    }
    if (mknod(file("block").c_str(), S_IFBLK | 0600, makedev(0, 0)) == 0)
        cases.push_back({file("block"), "Is a block device, not a file"});
    const std::vector<std::string> before = listing();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x", &error));
        EXPECT_EQ(error, "Cannot write " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(listing(), before);
    if (fs::exists(socketPath)) {
        EXPECT_TRUE(fs::is_socket(socketPath));
    }
    if (fs::exists(file("block"))) {
        EXPECT_TRUE(fs::is_block_file(file("block")));
    }
    ::close(sock);
}

// Catches a comparison of path text, which misses other names of one file.
TEST_F(FileIoTest, SameFileIsFoundByDeviceAndInode) {
    spit(file("art.dat"), "NAME");
    spit(file("copy.dat"), "NAME");
    fs::create_hard_link(file("art.dat"), file("hard.dat"));
    fs::create_symlink("art.dat", file("soft.dat"));
    const struct { std::string other; bool same; } cases[] = {
        {file("art.dat"), true},
        {(dir_ / "." / "art.dat").string(), true},
        {file("hard.dat"), true},
        {file("soft.dat"), true},
        {file("copy.dat"), false},
        {file("missing.dat"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSameFile(file("art.dat"), c.other), c.same) << c.other;
    EXPECT_FALSE(IsSameFile(file("missing.dat"), file("missing.dat")));
}

// Catches two outputs taken as two files when they are one under two names
// (a hard link, a link to a FIFO, which no spelling of the path shows), and
// two files or two places where nothing is yet taken as one.
TEST_F(FileIoTest, SameOutputIsFoundUnderEveryName) {
    spit(file("out.c"), "x");
    spit(file("copy.c"), "x");
    fs::create_hard_link(file("out.c"), file("hard.h"));
    fs::create_symlink("out.c", file("soft.h"));
    ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
    fs::create_hard_link(file("pipe"), file("pipe-hard"));
    fs::create_symlink("pipe", file("pipe-soft"));
    const struct { std::string a, b; bool same; } cases[] = {
        {file("out.c"), file("hard.h"), true},
        {file("out.c"), file("soft.h"), true},
        {file("hard.h"), file("soft.h"), true},
        {file("pipe"), file("pipe-hard"), true},
        {file("pipe-soft"), file("pipe-hard"), true},
        {file("new.c"), (dir_ / "." / "new.c").string(), true},
        {file("new.c"), (dir_ / "sub" / ".." / "new.c").string(), true},
        {file("out.c"), file("copy.c"), false},
        {file("pipe"), file("out.c"), false},
        {file("new.c"), file("new.h"), false},
        {file("out.c"), file("new.c"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameOutput(c.a, c.b), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(IsSameOutput(c.b, c.a), c.same) << c.b << " and " << c.a;
    }
}
