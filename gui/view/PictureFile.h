#pragma once
// Reading a PNG picture for the importer: decoded by Qt's image reader into
// the core's plain RGBA pixels. Header-only and widget-free, so tavik-cli
// uses it too.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <string>

#include "picture/PictureImport.h"

namespace tavik {

// The picture, or false with *error naming the path and the reason.
inline bool ReadPngPicture(const std::string& path, picture::RgbaImage& out, std::string* error) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "Cannot read " + path + ": " + file.errorString().toStdString();
        return false;
    }
    static const char kSignature[] = "\x89PNG\r\n\x1A\n";
    if (file.peek(8) != QByteArray(kSignature, 8)) {
        *error = path + " is not a PNG picture";
        return false;
    }
    QImageReader reader(&file, "png");
    QImage image = reader.read();
    if (image.isNull()) {
        *error = "Cannot read the PNG picture " + path + ": " + reader.errorString().toStdString();
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    out = picture::RgbaImage(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        std::copy(line, line + std::size_t(image.width()) * 4, &out.rgba[std::size_t(y) * image.width() * 4]);
    }
    return true;
}

}  // namespace tavik
