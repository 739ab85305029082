#pragma once
// The editor's private copy buffers for a character, the pattern table and a
// sprite; they have nothing to do with the desktop's clipboard.

#include <array>

#include "model/GraphicsSet.h"

namespace tavik {

struct CharacterClipboard {
    CharacterRows pattern{};
    CharacterRows color{};
};

struct PatternTableClipboard {
    std::array<CharacterRows, kCharacters> pattern{};
    std::array<CharacterRows, kCharacters> color{};
};

using SpriteClipboard = SpritePattern;

}  // namespace tavik
