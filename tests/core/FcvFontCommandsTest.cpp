// The session's font commands: what they change, what they keep (Modified
// above all), and that the views show the tables afterwards.
#include <gtest/gtest.h>

#include "editor/EditorSession.h"
#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"

using namespace tavik;

namespace {

// Among the characters this file defines are 65 and 90, which the fixture below makes the current
// character and a displayed one, so loading it has to alter the views.
const std::string kFixture = TAVIK_FIXTURES "/fcv/small.fcv";

// A session whose every table differs from a new document's and whose views
// are drawn.
class FontCommands : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < kCharacters; ++n)
            for (int r = 0; r < kCharacterRows; ++r) {
                // The mask lights the leftmost and rightmost pixel of every row, so no row is
                // blank: character 65, row 0 gives 520, which is 0x08 as a byte and 0x89 after the
                // mask.
                s.set.PatternTable[n][r] = Byte(n * 8 + r) | 0x81;
                s.set.ColorTable[n][r] = Byte(n + r * 16 + 3);
            }
        // Rows 1 and 20 show characters 33 and 90, the two ends of the built-in font range, so a
        // font load changes the screen.
        for (auto& column : s.set.NameTable)
            for (int r = 0; r < kScreenRows; ++r) column[r] = Byte(30 + 3 * r);  // shows characters 30..99
        s.set.SpriteColorTable[5] = 9;
        s.state.CurrentCharacter = 65;
        // The tables above were written directly, so the views must be redrawn before a command
        // runs.
        s.RefreshAll();
    }
    void ExpectViewsMatchTables() const {
        const Views expected = s.ExpectedViews();
        EXPECT_TRUE(s.views.ecran.visible() == expected.ecran.visible()) << "ECRAN";
        EXPECT_TRUE(s.views.pattern.visible() == expected.pattern.visible()) << "PATTERN";
        EXPECT_TRUE(s.views.caractere.visible() == expected.caractere.visible()) << "CARACTERE";
        EXPECT_EQ(s.views.swatch, expected.swatch);
    }
    EditorSession s;
};

}  // namespace

// Catches a font item loading another font, a load that sets or clears
// Modified, one that touches characters outside 33..90, and a missing redraw.
TEST_F(FontCommands, BuiltInFontChangesItsCharactersOnly) {
    for (int font = 0; font < kBuiltInFonts; ++font)
        for (const bool modified : {false, true}) {
            SCOPED_TRACE("font " + std::to_string(font) + (modified ? ", modified" : ", unmodified"));
            // Starts each pass from the same tables; otherwise the previous font would still be in
            // the set.
            SetUp();
            s.state.Modified = modified;
            GraphicsSet expected = s.set;
            LoadBuiltInFont(expected, font);
            // Checks the expected set against the glyph data itself, since the free function that
            // filled it could share a mistake with the session's command. Character 65 is glyph
            // 32.
            for (int c = kFirstFontCharacter; c < kFirstFontCharacter + kFontGlyphs; ++c)
                for (int r = 0; r < kCharacterRows; ++r)
                    ASSERT_EQ(expected.PatternTable[c][r], FontGlyphRow(font, c - kFirstFontCharacter, r));
            const GraphicsSet before = s.set;
            s.LoadBuiltInFont(font);
            EXPECT_TRUE(s.set == expected);
            EXPECT_EQ(s.set.PatternTable[32], before.PatternTable[32]);
            EXPECT_EQ(s.set.PatternTable[91], before.PatternTable[91]);
            EXPECT_TRUE(s.set.ColorTable == before.ColorTable);
            EXPECT_EQ(s.state.Modified, modified);
            EXPECT_EQ(s.state.CurrentCharacter, 65);
            ExpectViewsMatchTables();
        }
}

TEST_F(FontCommands, FontFileChangesItsCharactersOnly) {
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "unmodified");
        SetUp();
        s.state.Modified = modified;
        GraphicsSet expected = s.set;
        ASSERT_TRUE(ReadFcvFile(kFixture, expected).loaded);
        // Without a real difference here, a command that loads nothing would pass the comparison
        // below.
        ASSERT_NE(expected.PatternTable[65], s.set.PatternTable[65]);
        const FcvLoad load = s.LoadFontFile(kFixture);
        EXPECT_TRUE(load.loaded) << load.refusal;
        EXPECT_TRUE(s.set == expected);
        EXPECT_EQ(s.state.Modified, modified);
        ExpectViewsMatchTables();
    }

    const GraphicsSet before = s.set;
    // A DAT file lacks the header a font file must begin with, so the load is refused and both
    // tables and views must stay as the last load left them.
    const FcvLoad refused = s.LoadFontFile(TAVIK_FIXTURES "/dat/small-varied.dat");
    EXPECT_FALSE(refused.loaded);
    EXPECT_TRUE(s.set == before);
    ExpectViewsMatchTables();
}
