#pragma once
// Pictures for the importer's formats: a set of solid blocks, and a GIF
// written by hand.

#include <QImage>
#include <QVector>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/GraphicsSet.h"

namespace tavik::test_support {

// Solid 16 x 16 blocks (two by two characters of one colour each) of the
// given colours. Of black, grey and white only, a picture JPEG keeps: its
// 8 x 8 blocks are uniform and have no chroma to blur.
inline GraphicsSet BlocksSet(unsigned seed, const std::vector<int>& colours) {
    std::mt19937 random(seed);
    GraphicsSet set = NewGraphicsSet();
    for (const int c : colours) {
        set.PatternTable[std::size_t(c)].fill(0xFF);
        set.ColorTable[std::size_t(c)].fill(Byte(c << 4 | 1));
    }
    for (int x = 0; x < kScreenColumns; x += 2)
        for (int y = 0; y < kScreenRows; y += 2) {
            const Byte c = Byte(colours[random() % colours.size()]);
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) set.NameTable[std::size_t(x + dx)][std::size_t(y + dy)] = c;
        }
    return set;
}

// A GIF file of a picture of at most 256 colours, written by hand (Qt reads
// GIF but cannot write it): one image, a global colour table, and LZW data
// that never grows its table, each pixel a 9-bit code, a clear code every
// 250 pixels.
inline std::string GifBytes(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QVector<QRgb> colours;
    std::string indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) | 0xFF000000u;
            qsizetype index = colours.indexOf(rgb);
            if (index < 0) {
                index = colours.size();
                colours.push_back(rgb);
            }
            indices += char(index);
        }
    std::string out = "GIF89a";
    const auto word = [&](int value) {
        out += char(value & 0xFF);
        out += char(value >> 8);
    };
    word(image.width());
    word(image.height());
    out += char(0xF7);  // a global table of 256 entries
    out += '\0';
    out += '\0';
    for (int i = 0; i < 256; ++i) {
        const QRgb rgb = i < colours.size() ? colours[i] : 0;
        out += char(qRed(rgb));
        out += char(qGreen(rgb));
        out += char(qBlue(rgb));
    }
    out += ',';
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    out += '\0';
    out += char(8);  // the minimum code size

    std::string data;
    std::uint32_t bits = 0;
    int count = 0;
    const auto code = [&](unsigned value) {
        bits |= std::uint32_t(value) << count;
        count += 9;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    constexpr unsigned kClear = 256, kEnd = 257;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 250 == 0) code(kClear);
        code(static_cast<unsigned char>(indices[i]));
    }
    code(kEnd);
    if (count > 0) data += char(bits & 0xFF);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        out += char(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

}  // namespace tavik::test_support
