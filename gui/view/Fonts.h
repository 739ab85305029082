#pragma once
// The program's fonts. The windows are laid out in fixed pixel positions, so
// their fonts are sized in pixels too: a point size would grow with the font
// resolution setting (QT_FONT_DPI, Xft.dpi) and push captions out of their
// controls. "MS Sans Serif" is the designed face; font matching falls back to
// the system's sans serif where it is missing.

#include <QFont>

namespace tavik {

// 13 px: every window and dialog, most captions and labels.
QFont WindowFont();
// 11 px: the character panel's buttons and the cursor labels under the screen.
QFont SmallWindowFont();

// Makes WindowFont the application's font, for the message boxes and every
// window that sets none of its own. Call once the QApplication exists.
void UseWindowFontEverywhere();

}  // namespace tavik
