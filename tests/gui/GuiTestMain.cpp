// GUI tests run on the offscreen platform without scaling, so that surface
// pixels and control geometry are exact. The font resolution is 96 dpi unless
// TAVIK_TEST_FONT_DPI names another (the caption checks run again at 120 and
// 144); Qt reads QT_FONT_DPI only when the application is created.
// TAVIK_TEST_SCALE=1.5 runs the high-DPI checks with Qt's scaling at that
// device pixel ratio. Remembered settings go to a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "view/Fonts.h"
#include "view/ZoomStyle.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray scale = qgetenv("TAVIK_TEST_SCALE");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", scale.isEmpty() ? QByteArray("0") : QByteArray("1"));
    const QByteArray fontDpi = qgetenv("TAVIK_TEST_FONT_DPI");
    qputenv("QT_FONT_DPI", fontDpi.isEmpty() ? QByteArray("96") : fontDpi);
    if (scale.isEmpty())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", scale);
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QTemporaryDir runtimeDir;
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QTemporaryDir configDir;
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    tavik::UseWindowFontEverywhere();  // as the program does
    tavik::UseZoomStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
