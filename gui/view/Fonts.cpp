/*
 * Builds both window fonts through PixelFont, so that they differ in size alone and share the face
 * and its style hint.
 */
#include "view/Fonts.h"

#include <QApplication>

namespace tavik {

namespace {

QFont PixelFont(int pixels) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont WindowFont() { return PixelFont(13); }

QFont SmallWindowFont() { return PixelFont(11); }

void UseWindowFontEverywhere() { QApplication::setFont(WindowFont()); }

}  // namespace tavik
