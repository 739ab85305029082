#pragma once
// Reading a picture for the importer, in any format the installed Qt reads
// (PNG, JPEG, BMP, GIF and what its plugins add): decoded by Qt's image
// reader into the core's plain RGBA pixels. Header-only and widget-free, so
// tavik-cli uses it too.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/FileKind.h"
#include "picture/PictureImport.h"

namespace tavik {

// Whether the file begins with the PNG signature (false when it cannot be read).
inline bool HasPngSignature(QFile& file) {
    return file.peek(qint64(kPngSignature.size())) == QByteArray(kPngSignature.data(), qsizetype(kPngSignature.size()));
}
inline bool HasPngSignature(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) && HasPngSignature(file);
}

// "*.bmp *.gif *.jpeg *.jpg *.png ...": a name pattern for each format the
// installed Qt reads.
inline QString PictureNamePatterns() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    patterns.sort();
    return patterns.join(QLatin1Char(' '));
}

// The refusal of a file that holds no picture Qt reads.
inline std::string NotAPictureRefusal(const std::string& path) {
    return path + " is not a picture in a format this program reads (PNG, JPEG, BMP, GIF, ...)";
}

// Opens the file and tells its format from its first bytes: "png" for the
// PNG signature (told without asking the plugins), else the format of the
// first of Qt's readers that takes the content. Empty when it may be
// decoded, else the path and the reason.
inline std::string OpenPictureFile(QFile& file, const std::string& path, QByteArray& format) {
    // Qt has words of its own for a folder; the other reasons are the system's.
    if (QFileInfo(file).isDir()) return "Cannot read " + path + ": " + std::strerror(EISDIR);
    if (!file.open(QIODevice::ReadOnly)) return "Cannot read " + path + ": " + file.errorString().toStdString();
    format = HasPngSignature(file) ? QByteArray("png") : QImageReader::imageFormat(&file);
    if (format.isEmpty()) return NotAPictureRefusal(path);
    return {};
}

// The check alone, as the import chooser asks it.
inline std::string PictureFileRefusal(const std::string& path) {
    QFile file(QString::fromStdString(path));
    QByteArray format;
    return OpenPictureFile(file, path, format);
}

// The picture, or false with *error naming the path and the reason.
inline bool ReadPicture(const std::string& path, picture::RgbaImage& out, std::string* error) {
    QFile file(QString::fromStdString(path));
    QByteArray format;
    if (std::string refusal = OpenPictureFile(file, path, format); !refusal.empty()) {
        *error = std::move(refusal);
        return false;
    }
    QImageReader reader(&file, format);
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
        *error = "Cannot read the " + format.toUpper().toStdString() + " picture " + path + ": " +
                 reader.errorString().toStdString();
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
