// tavik_icon_writer FOLDER: writes the icon files of the hicolor theme from
// the drawing code, FOLDER/<N>x<N>/apps/tavik.png for every size and
// FOLDER/scalable/apps/tavik.svg (scripts/draw-icon.sh runs it).
#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "icon/AppIcon.h"

namespace {

// Creates the missing folders first, since QSaveFile does not. The data reaches the target only at
// commit(), so a failed write leaves an existing icon as it was.
bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    std::fprintf(stderr, "tavik_icon_writer: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: tavik_icon_writer FOLDER\n", stderr);
        // Exit status 2 means wrong usage, 1 a failed encoding or write, and 0 that every file was
        // written.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const int size : tavik::AppIconSizes()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!tavik::AppIconImage(size).save(&buffer, "PNG")) {
            std::fprintf(stderr, "tavik_icon_writer: cannot encode the %d-pixel icon\n", size);
            return 1;
        }
        // Write stands before "&& ok" so that it still runs after an earlier failure. The one
        // arg(size) fills both %2 marks, giving "48x48".
        ok = Write(QStringLiteral("%1/%2x%2/apps/tavik.png").arg(folder).arg(size), png) && ok;
    }
    ok = Write(folder + QStringLiteral("/scalable/apps/tavik.svg"), tavik::AppIconSvg()) && ok;
    return ok ? 0 : 1;
}
