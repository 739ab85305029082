/*
 * Draws the icon from character grids and hands it out as images, as a QIcon and as SVG.
 * PixelColor turns a grid character into a colour, DesignImage enlarges a grid by a whole factor,
 * and AppIconImage picks the grid and factor for a size. AppIconEngine answers QIcon by choosing
 * one of AppIconSizes and drawing it on request, while AppIconSvg reads the 32-pixel grid
 * directly. Each size in AppIconSizes needs a case in AppIconImage, or it yields a null image.
 */
#include "icon/AppIcon.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "model/GraphicsSet.h"
#include "view/Render.h"

namespace tavik {

namespace {

// The designs, one character per pixel: a colour number of the chip in hex
// ('1'..'F'), or '.' for a transparent pixel. An 8x8 character "T" on the
// pattern editor's cell grid, each pixel row in its own colour (a colour byte
// per row), and a pencil drawing it.
constexpr const char* kDesign32[32] = {
    "11111111111111111111111111......",
    "15554445554445554445554441......",
    "15554445554445554445554441......",
    "15554445554445554445554441......",
    "1444FFFFFFFFFFFFFFFFFF5551......",
    "1444FFFFFFFFFFFFFFFFFF5551......",
    "1444FFFFFFFFFFFFFFFFFF5551......",
    "1555BBBBBBBBBBBBBBBBBB4441......",
    "1555BBBBBBBBBBBBBBBBBB4441......",
    "1555BBBBBBBBBBBBBBBBBB4441......",
    "1444555444BBBBBB5554445551......",
    "1444555444BBBBBB5554445551......",
    "1444555444BBBBBB5554445551......",
    "15554445553333334445554441......",
    "15554445553333334445554441......",
    "15554445553333311445554441......",
    "1444555444333331B114445551......",
    "14445554443333331BB1145551......",
    "14445554443333331BBBB15551......",
    "155544455577777741BB981441......",
    "155544455577777741B6898141......",
    "15554445557777774416689811......",
    "14445554445554445551668981......",
    "144455544455544455541668981.....",
    "1444555444555444555441668981....",
    "11111111111111111111111668EE1...",
    ".......................16EFED1..",
    "........................1EEDDD1.",
    ".........................1DDDD1.",
    "..........................1DDD1.",
    "...........................1111.",
    "................................",
};

// Drawn again for 24 and 16 pixels, where the master scaled down would blur.
constexpr const char* kDesign24[24] = {
    "111111111111111111......",
    "155445544554455441......",
    "155445544554455441......",
    "144FFFFFFFFFFFF551......",
    "144FFFFFFFFFFFF551......",
    "155BBBBBBBBBBBB441......",
    "155BBBBBBBBBBBB441......",
    "1445544BBBB5544551......",
    "1445544BBBB5544551......",
    "155445533334455441......",
    "155445533311455441......",
    "14455443331B114551......",
    "144554433331BB1151......",
    "155445577771BBB811......",
    "1554455777741B8981......",
    "1445544554451668981.....",
    "14455445544551668981....",
    "111111111111111668981...",
    "...............1668EE1..",
    "................16EFED1.",
    ".................1EEDD1.",
    "..................1DDD1.",
    "...................1111.",
    "........................",
};

// The one grid used only at its own size; the larger sizes are built from the other two.
constexpr const char* kDesign16[16] = {
    "111111111111....",
    "155445544551....",
    "155445544551....",
    "144FFFFFF441....",
    "144FFFFFF441....",
    "15544BB44551....",
    "15544BB44551....",
    "144553311441....",
    "14455331B111....",
    "155447741B91....",
    "1554477416891...",
    "11111111116891..",
    "..........168E1.",
    "...........1EF1.",
    "............111.",
    "................",
};

// Evaluated at compile time by the assertions below. N comes from the number of rows, so requiring
// N characters in each row makes the design square, and a row that is too short or too long stops
// the build just as a stray character does.
template <std::size_t N>
constexpr bool WellFormed(const char* const (&rows)[N]) {
    for (const char* row : rows) {
        std::size_t length = 0;
        for (; row[length] != 0; ++length)
            if (row[length] != '.' && !(row[length] >= '1' && row[length] <= '9') && !(row[length] >= 'A' && row[length] <= 'F'))
                return false;
        if (length != N) return false;
    }
    return true;
}
static_assert(WellFormed(kDesign32), "each row of the 32 design: 32 characters of '.', '1'..'9', 'A'..'F'");
static_assert(WellFormed(kDesign24), "each row of the 24 design: 24 characters of '.', '1'..'9', 'A'..'F'");
static_assert(WellFormed(kDesign16), "each row of the 16 design: 16 characters of '.', '1'..'9', 'A'..'F'");

// Expects a character that WellFormed accepts. Digits sort before letters, so one comparison
// separates them: '7' gives 7 and 'B' gives 1 + 10 = 11.
QRgb PixelColor(const Palette& palette, char c) {
    if (c == '.') return qRgba(0, 0, 0, 0);
    const int colorNumber = c <= '9' ? c - '0' : c - 'A' + 10;
    // Sets the alpha byte to full, so a drawn pixel is opaque whatever DisplayColor leaves there.
    return DisplayColor(palette, colorNumber) | 0xFF000000u;
}

// The design enlarged `scale` times, nearest neighbour.
template <std::size_t N>
QImage DesignImage(const char* const (&rows)[N], int scale) {
    // A default palette, as in AppIconSvg, so the images and the SVG have the same colours.
    const Palette palette;
    const int size = int(N) * scale;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < int(N); ++y) {
        // The first pixel row of the design's row, then copies of it.
        auto* first = reinterpret_cast<QRgb*>(image.scanLine(y * scale));
        // At scale 2, column x fills pixels 2x and 2x + 1, so the 24 columns of a row fill exactly
        // 48 pixels.
        for (int x = 0; x < int(N); ++x) std::fill_n(first + x * scale, scale, PixelColor(palette, rows[y][x]));
        // Starts at 1 because row 0 is the one just drawn; at scale 1 there is nothing to copy.
        for (int dy = 1; dy < scale; ++dy) std::copy_n(first, size, reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy)));
    }
    return image;
}

}  // namespace

const std::vector<int>& AppIconSizes() {
    // Keep these ascending: actualSize takes the first as the smallest and the last that fits as
    // the largest.
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QImage AppIconImage(int size) {
    switch (size) {
    case 16: return DesignImage(kDesign16, 1);
    case 24: return DesignImage(kDesign24, 1);
    case 32: return DesignImage(kDesign32, 1);
    // 48 is not a whole multiple of 32, so it comes from the 24-pixel grid.
    case 48: return DesignImage(kDesign24, 2);
    case 64: return DesignImage(kDesign32, 2);
    case 128: return DesignImage(kDesign32, 4);
    case 256: return DesignImage(kDesign32, 8);
    default: return {};
    }
}

namespace {

// Draws each size when it is asked for, so that no size is kept in memory.
class AppIconEngine : public QIconEngine {
public:
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : AppIconSizes()) sizes << QSize(size, size);
        return sizes;
    }
    // The largest size that fits, or the smallest one.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Each size that fits replaces the one before. A request of 40x100 ends at 32; 10x10 fits
        // none and keeps 16.
        int best = AppIconSizes().front();
        for (const int s : AppIconSizes())
            if (s <= size.width() && s <= size.height()) best = s;
        return {best, best};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap = QPixmap::fromImage(AppIconImage(actualSize(size, mode, state).width()));
        // Only a request under 16 pixels in width or height gets a picture larger than it asked
        // for, and that one is scaled down. A larger request is not scaled up: 100x100 returns the
        // 64-pixel image.
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Asks in device pixels, so that high-density screens get a finer drawing: a 24x24
        // rectangle at ratio 2 requests 48x48 and gets the 48-pixel image.
        const QPixmap picture = pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state);
        // Unlike pixmap(), this also enlarges. In a 40x20 rectangle at ratio 1 the 16-pixel
        // picture is shown at 20x20, and centring moves it 10 pixels to the right.
        const QSize shown = picture.size().scaled(rect.size(), Qt::KeepAspectRatio);
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2), shown),
                            picture);
    }
    // The engine has no data members, so a new one is a complete copy.
    QIconEngine* clone() const override { return new AppIconEngine; }
    QString key() const override { return QStringLiteral("tavik_app_icon"); }
};

}  // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon AppIcon() { return QIcon(new AppIconEngine); }

QByteArray AppIconSvg() {
    const Palette palette;
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\""
        " shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32;) {
            const char c = kDesign32[y][x];
            // Finds the end of the run of equal characters, one past its last pixel. In the top
            // row the run of '1' goes from 0 to 26 and becomes a single rectangle of width 26.
            int end = x + 1;
            while (end < 32 && kDesign32[y][end] == c) ++end;
            // Transparent runs write nothing. The "#rrggbb" from QColor::name() carries no alpha,
            // which is enough because every colour written here is opaque.
            if (c != '.')
                svg += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) + "\" width=\"" +
                       QByteArray::number(end - x) + "\" height=\"1\" fill=\"" +
                       QColor(PixelColor(palette, c)).name().toLatin1() + "\"/>\n";
            // The inner loop header has no increment; this step moves past drawn and transparent
            // runs alike.
            x = end;
        }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tavik
