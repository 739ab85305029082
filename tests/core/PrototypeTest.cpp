// The prototype button's list file and target check, on files in a
// temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/Prototype.h"

using namespace tavik;
namespace fs = std::filesystem;

namespace {

class Prototype : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-prototype-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::string write(const char* name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// size bytes of filler with the marker text placed at offset.
std::string Target(std::size_t size, std::size_t offset, const std::string& marker = "PROTOTYPE") {
    std::string bytes(size, 'x');
    bytes.replace(offset, marker.size(), marker);
    return bytes;
}

}  // namespace

// Catches the bounds off by one (32768 for 32767, > for >=), the search
// stopping before the last nine bytes, and a marker matched without regard
// to case.
TEST_F(Prototype, CheckPassesOnlyWithinTheBoundsWithTheMarker) {
    const struct { const char* name; std::string bytes; bool passes; } cases[] = {
        {"7999 bytes", Target(7999, 0), false},
        {"8000 bytes", Target(8000, 100), true},
        {"8000 bytes, marker first", Target(8000, 0), true},
        {"32767 bytes, marker last", Target(32767, 32767 - 9), true},
        {"32768 bytes", Target(32768, 0), false},
        {"8000 bytes, marker last", Target(8000, 8000 - 9), true},
        {"lower case only", Target(9000, 50, "prototype"), false},
        {"mixed case", Target(9000, 50, "Prototype"), false},
        {"cut short at the end", Target(9000, 9000 - 8, "PROTOTYP"), false},
        {"no marker", std::string(20000, 'P'), false},
        {"marker among zero bytes", Target(10000, 5000).replace(0, 100, std::string(100, '\0')), true},
    };
    for (const auto& c : cases) {
        const std::string target = write("target.bin", c.bytes);
        EXPECT_EQ(PrototypeCheck(target), c.passes) << c.name;
        EXPECT_EQ(read("target.bin"), c.bytes) << c.name << ": the check changed the file";
    }
}

// Catches a check that creates a missing target or reads a folder.
TEST_F(Prototype, CheckFailsWithoutARegularFile) {
    EXPECT_FALSE(PrototypeCheck(""));
    EXPECT_FALSE(PrototypeCheck(path("missing.bin")));
    EXPECT_FALSE(fs::exists(path("missing.bin")));
    fs::create_directory(path("folder"));
    EXPECT_FALSE(PrototypeCheck(path("folder")));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(PrototypeCheck(path("fifo")));  // returns at once instead of waiting for a writer
}

// Catches CR or LF left in the path, lines read past the first, an empty
// list file kept, and a list file created or a folder deleted.
TEST_F(Prototype, ListFileGivesItsFirstLine) {
    const struct { const char* name; std::string bytes; std::string path; } cases[] = {
        {"CR LF", "/games/proto.rom\r\nsecond line\r\n", "/games/proto.rom"},
        {"LF alone", "proto.rom\nmore", "proto.rom"},
        {"no line feed", "whole content", "whole content"},
        {"carriage returns inside", "a\rb\r\r\nc", "ab"},
        {"empty first line", "\r\nproto.rom\r\n", ""},
    };
    for (const auto& c : cases) {
        const std::string list = write("prototype.txt", c.bytes);
        EXPECT_EQ(ReadPrototypePath(list), c.path) << c.name;
        EXPECT_EQ(read("prototype.txt"), c.bytes) << c.name;
    }

    const std::string empty = write("prototype.txt", "");
    EXPECT_EQ(ReadPrototypePath(empty), "");
    EXPECT_FALSE(fs::exists(empty)) << "an empty list file is deleted";

    EXPECT_EQ(ReadPrototypePath(path("prototype.txt")), "");
    EXPECT_FALSE(fs::exists(path("prototype.txt"))) << "no list file is created";

    fs::create_directory(path("prototype.txt"));
    EXPECT_EQ(ReadPrototypePath(path("prototype.txt")), "");
    EXPECT_TRUE(fs::is_directory(path("prototype.txt")));
}
