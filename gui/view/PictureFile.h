#pragma once
// Reading a PNG picture for the importer: decoded by Qt's image reader into
// the core's plain RGBA pixels. Header-only and widget-free, so tavik-cli
// uses it too.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/FileKind.h"
#include "picture/PictureImport.h"

namespace tavik {

// Opens the file and checks its PNG signature: empty when it may be decoded,
// else the path and the reason.
inline std::string OpenPngFile(QFile& file, const std::string& path) {
    // Qt has words of its own for a folder; the other reasons are the system's.
    if (QFileInfo(file).isDir()) return "Cannot read " + path + ": " + std::strerror(EISDIR);
    if (!file.open(QIODevice::ReadOnly)) return "Cannot read " + path + ": " + file.errorString().toStdString();
    if (file.peek(qint64(kPngSignature.size())) != QByteArray(kPngSignature.data(), qsizetype(kPngSignature.size())))
        return path + " is not a PNG picture";
    return {};
}

// The check alone, as the import chooser asks it.
inline std::string PngFileRefusal(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return OpenPngFile(file, path);
}

// The picture, or false with *error naming the path and the reason.
inline bool ReadPngPicture(const std::string& path, picture::RgbaImage& out, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (std::string refusal = OpenPngFile(file, path); !refusal.empty()) {
        *error = std::move(refusal);
        return false;
    }
    QImageReader reader(&file, "png");
    // Qt refuses to decode beyond its allocation limit, saying only that it
    // could not read the data; the size tells the user why.
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit) {
        *error = path + " is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                 " pixels, too large to read";
        return false;
    }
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
