/*
 * Checks the text rules for file names: adding an extension, cutting a path to its folder, joining
 * the two, and comparing without regard to case. Three of the rules run from tables of cases,
 * where each row becomes a test of its own, named through Spelled and printed through the PrintTo
 * of its case type. The rows fit together: a folder part keeps its final separator or is empty,
 * and the join cases accept both forms.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "files/PathRules.h"

using namespace tavik;

namespace {

// A test name spelled from the case's text: "/games/x.dat" -> "SlashgamesSlashxDotdat".
std::string Spelled(const std::string& text) {
    // GoogleTest does not accept an empty test name, and the empty path is one of the cases.
    if (text.empty()) return "Empty";
    std::string name;
    // Separators and dots are spelled out and not dropped, so that "/games" and "/games/" keep
    // different names; GoogleTest requires the names in a suite to be unique.
    for (char c : text) {
        // isalnum is undefined for most negative values, which a plain char can hold for bytes
        // above 127, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else
            name += c == '.' ? "Dot" : c == '/' ? "Slash" : "_";
    }
    return name;
}

struct ExtensionCase {
    const char* name;
    const char* extension;
    const char* expected;
};

// GoogleTest finds PrintTo by the argument's type, so it has to stay in the same namespace as the
// struct; without it a failure would show the raw bytes of the case.
void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << '"' << c.name << "\" + \"" << c.extension << '"'; }

class ExtensionRule : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRule, AppendsOnlyWhenTheLastCharactersDiffer) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(WithExtension(c.name, c.extension), c.expected);
}

// Only the ending counts, dot included and case ignored: "leveldat" lacks the dot and gains
// ".dat", "level1.dat.bak" gains a second one, and "LEVEL1.DAT" stays as typed.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionRule,
                         ::testing::Values(ExtensionCase{"level1", ".dat", "level1.dat"},
                                           ExtensionCase{"level1.dat", ".dat", "level1.dat"},
                                           ExtensionCase{"LEVEL1.DAT", ".dat", "LEVEL1.DAT"},
                                           ExtensionCase{"Level1.DaT", ".dat", "Level1.DaT"},
                                           ExtensionCase{"level1.dat.bak", ".dat", "level1.dat.bak.dat"},
                                           ExtensionCase{"leveldat", ".dat", "leveldat.dat"},
                                           ExtensionCase{".dat", ".dat", ".dat"},
                                           ExtensionCase{"dat", ".dat", "dat.dat"},
                                           ExtensionCase{"game.c", ".c", "game.c"},
                                           ExtensionCase{"GAME.C", ".c", "GAME.C"},
                                           ExtensionCase{"game", ".c", "game.c"},
                                           ExtensionCase{"c", ".c", "c.c"},
                                           ExtensionCase{"game.cc", ".c", "game.cc.c"},
                                           ExtensionCase{"font.FCV", ".fcv", "font.FCV"},
                                           ExtensionCase{"code.asm", ".asm", "code.asm"}),
                         [](const auto& info) { return Spelled(info.param.name) + "_" + Spelled(info.param.extension); });

struct FolderCase {
    const char* path;
    const char* folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class StartFolderRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StartFolderRule, CutsAfterTheLastSeparator) {
    EXPECT_EQ(FolderPart(GetParam().path), GetParam().folder);
}

// The separator stays in the result, so "/level1.dat" gives "/" and not an empty string, which
// stands for a path without a folder.
INSTANTIATE_TEST_SUITE_P(Paths, StartFolderRule,
                         ::testing::Values(FolderCase{"/games/level1.dat", "/games/"},
                                           FolderCase{"/games/levels/one.dat", "/games/levels/"},
                                           FolderCase{"/level1.dat", "/"},
                                           FolderCase{"/games/", "/games/"},
                                           FolderCase{"level1.dat", ""},
                                           FolderCase{"", ""},
                                           FolderCase{"art/tiles.dat", "art/"}),
                         [](const auto& info) { return Spelled(info.param.path); });

struct JoinCase {
    const char* folder;
    const char* name;
    const char* path;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << '"' << c.folder << "\" + \"" << c.name << '"'; }

class JoinRule : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinRule, AddsOneSeparatorAtMost) {
    EXPECT_EQ(JoinPath(GetParam().folder, GetParam().name), GetParam().path);
}

// An empty folder adds no separator: "/level1.dat" would name a file in the root instead of one in
// the working directory.
INSTANTIATE_TEST_SUITE_P(Folders, JoinRule,
                         ::testing::Values(JoinCase{"/games", "level1.dat", "/games/level1.dat"},
                                           JoinCase{"/games/", "level1.dat", "/games/level1.dat"},
                                           JoinCase{"/", "level1.dat", "/level1.dat"},
                                           JoinCase{"", "level1.dat", "level1.dat"}),
                         [](const auto& info) { return Spelled(info.param.folder) + "_" + Spelled(info.param.name); });

TEST(PathRules, NameWithSeparatorIsNotAPlainFileName) {
    EXPECT_TRUE(IsPlainFileName("level1.dat"));
    EXPECT_TRUE(IsPlainFileName("my level.dat"));
    EXPECT_FALSE(IsPlainFileName("art/level1.dat"));
    EXPECT_FALSE(IsPlainFileName("/level1.dat"));
    EXPECT_FALSE(IsPlainFileName("../level1.dat"));
}

TEST(PathRules, CaseInsensitiveComparisons) {
    EXPECT_TRUE(EndsWithIgnoringCase("/games/X.DAT", ".dat"));
    // The closing quote is part of the text, so the last four characters are dat" and not .dat.
    EXPECT_FALSE(EndsWithIgnoringCase("\"/games/x.dat\"", ".dat"));
    EXPECT_FALSE(EndsWithIgnoringCase("at", ".dat"));
    EXPECT_TRUE(ContainsIgnoringCase("/games/X.DAT.old", ".dat"));
    EXPECT_TRUE(ContainsIgnoringCase(".Dat", ".dat"));
    EXPECT_FALSE(ContainsIgnoringCase("/games/xdat", ".dat"));
    EXPECT_FALSE(ContainsIgnoringCase("", ".dat"));
}

}  // namespace
