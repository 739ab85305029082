#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/DatFile.h"
#include "files/FileIo.h"

using namespace tavik;
namespace fs = std::filesystem;
using detail::WriteStep;

namespace {

class FileIoTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-io-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        detail::SetWriteFaultHook({});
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

    fs::path dir_;
};

std::string Binary(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 31 + i / 7);
    return bytes;
}

}  // namespace

TEST_F(FileIoTest, ReadsAndWritesBinaryContentExactly) {
    const std::string path = file("data.bin");
    const std::string bytes = Binary(3 * detail::kWriteChunk + 123);  // several chunks, NULs included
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

// A save that fails at any step, including one cut off after part of the data,
// leaves the previous file byte for byte and no temporary file behind.
TEST_F(FileIoTest, InterruptedSaveKeepsThePreviousFile) {
    const struct { const char* name; WriteStep step; int occurrence; int err; } cases[] = {
        {"create", WriteStep::Create, 1, EACCES},
        {"first write", WriteStep::Write, 1, ENOSPC},
        {"write after two chunks", WriteStep::Write, 3, EIO},
        {"sync", WriteStep::Sync, 1, EIO},
        {"close", WriteStep::Close, 1, EDQUOT},
        {"rename", WriteStep::Rename, 1, EXDEV},
    };
    const std::string path = file("doc.dat");
    const std::string previous = Binary(5000);
    const std::string next = DatFileBytes(GraphicsSet{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool existed : {true, false}) {
            if (existed) spit(path, previous);
            else fs::remove(path);
            int seen = 0;
            detail::SetWriteFaultHook([&](WriteStep step) { return step == c.step && ++seen == c.occurrence ? c.err : 0; });
            std::string error;
            EXPECT_FALSE(WriteFileAtomically(path, next, &error));
            detail::SetWriteFaultHook({});
            EXPECT_EQ(error, "Cannot write " + path + ": " + std::strerror(c.err));
            if (existed) {
                EXPECT_TRUE(slurp(path) == previous);
                EXPECT_EQ(listing(), std::vector<std::string>{"doc.dat"});
            } else {
                EXPECT_TRUE(listing().empty());
            }
        }
    }
    // With the fault gone the same save succeeds.
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, next, &error)) << error;
    EXPECT_TRUE(slurp(path) == next);
}

TEST_F(FileIoTest, WriteDatFileFailureLeavesThePreviousFile) {
    const std::string path = file("game.dat");
    const std::string previous = DatFileBytes(GraphicsSet{});
    spit(path, previous);
    detail::SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Rename ? ENOSPC : 0; });
    GraphicsSet set{};
    set.NameTable[0][0] = 1;
    std::string error;
    EXPECT_FALSE(WriteDatFile(path, set, &error));
    EXPECT_EQ(error, "Cannot write " + path + ": No space left on device");
    EXPECT_TRUE(slurp(path) == previous);
    EXPECT_EQ(listing(), std::vector<std::string>{"game.dat"});
}

TEST_F(FileIoTest, ReplacingKeepsPermissionsAndSymbolicLinks) {
    const std::string path = file("real.dat");
    spit(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.dat", file("link.dat"));

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file("link.dat"), "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(file("link.dat")));
    EXPECT_EQ(slurp(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(listing(), (std::vector<std::string>{"link.dat", "real.dat"}));
}

TEST_F(FileIoTest, WriteFailureNamesThePath) {
    const struct { std::string path; const char* reason; } cases[] = {
        {file("no/folder/x.dat"), "No such file or directory"},
        {dir_.string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x", &error));
        EXPECT_EQ(error, "Cannot write " + c.path + ": " + c.reason);
    }
    EXPECT_TRUE(listing().empty());
}
