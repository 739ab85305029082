/*
 * Draws the sprite view and handles painting, stepping between sprites, cycling the colour and
 * clearing. Painting and clearing update the image directly beside the table, while a change of
 * sprite or colour redraws through DrawSpriteView. CurrentSprite is masked at each use, so a value
 * outside the table still selects an existing sprite.
 */
#include "editor/EditorSession.h"

#include <string>

#include "editor/SpriteOps.h"
#include "view/Render.h"

namespace tavik {

void EditorSession::DrawSpriteView() {
    const int s = state.CurrentSprite & (kSprites - 1);
    DrawSpriteRaster(views.sprite.image, palette, set.SpritePatternTable[s], set.SpriteColorTable[s]);
    views.noSprite = "Sprite Pattern # " + std::to_string(s);
}

void EditorSession::SpriteMouse(unsigned buttons, double x, double y) {
    // An equality test, not a bit test: left and right held together (3) paint nothing.
    if (buttons != kLeftButton && buttons != kRightButton) return;
    const int s = state.CurrentSprite & (kSprites - 1);
    const int column = SpriteCellAt(x), row = SpriteCellAt(y);
    const bool on = buttons == kLeftButton;
    // A pixel already in the wanted state ends here, so dragging within one cell neither repaints
    // nor sets Modified.
    if (!PaintSpritePixel(set.SpritePatternTable[s], column, row, on)) return;
    // A colour above 15 is shown as its low four bits, as DrawSpriteView does.
    const Rgb32 color = DisplayColor(palette, on ? set.SpriteColorTable[s] & 15 : 0);
    views.sprite.image.fillRect(8 * column, 8 * row, 8, 8, color);
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::NextSprite() {
    state.CurrentSprite = (state.CurrentSprite + 1) & (kSprites - 1);
    DrawSpriteView();
    views.sprite.show();
}

void EditorSession::PreviousSprite() {
    // From sprite 0 the masked -1 gives the last sprite.
    state.CurrentSprite = (state.CurrentSprite - 1) & (kSprites - 1);
    DrawSpriteView();
    views.sprite.show();
}

void EditorSession::CycleSpriteColor() {
    Byte& color = set.SpriteColorTable[state.CurrentSprite & (kSprites - 1)];
    color = NextSpriteColor(color);
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::ClearSprite() {
    set.SpritePatternTable[state.CurrentSprite & (kSprites - 1)].fill(0);
    views.sprite.image.fill(DisplayColor(palette, 0));
    views.sprite.show();
    state.Modified = true;
}

}  // namespace tavik
