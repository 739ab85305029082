// The program's icon: the committed theme files are the drawing code's
// pictures, the sizes are the designs enlarged whole, every drawn pixel is a
// colour of the chip, and the main window offers every size.
#include "GuiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <set>

#include "icon/AppIcon.h"
#include "view/Render.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The theme folder in the source tree, beside the fixtures' tests folder.
const QString kHicolor = QStringLiteral(TAVIK_FIXTURES "/../../gui/icon/hicolor");

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The first pixel where two pictures differ, for a readable failure.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("%1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height()).toStdString();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
    return "none";
}

// Each pixel a k x k square, with its alpha.
QImage EnlargedArgb(const QImage& image, int k) {
    QImage result(image.size() * k, QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) result.setPixel(x, y, image.pixel(x / k, y / k));
    return result;
}

// The 32-pixel picture an SVG file of crisp one-row rectangles describes.
QImage PaintedRects(const QByteArray& svg, int* rects) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    static const QRegularExpression rect(QStringLiteral(
        R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="(#[0-9a-f]{6})"/>)re"));
    *rects = 0;
    for (auto match = rect.globalMatch(QString::fromLatin1(svg)); match.hasNext();) {
        const auto m = match.next();
        const int x0 = m.captured(1).toInt(), y0 = m.captured(2).toInt(), w = m.captured(3).toInt(), h = m.captured(4).toInt();
        const QRgb color = QColor(m.captured(5)).rgb();
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                EXPECT_TRUE(image.rect().contains(x, y)) << "a rectangle outside the view box at " << x << ", " << y;
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "two rectangles cover " << x << ", " << y;
                image.setPixel(x, y, color);
            }
        ++*rects;
    }
    return image;
}

}  // namespace

// Catches a committed PNG left stale after a change of the designs (or of
// the sizes' rule), a missing size, a stray one, and a size smoothed into
// colours the chip does not have or half-transparent edges.
TEST(AppIconGui, EveryCommittedPngIsTheDrawingAtItsSize) {
    std::set<QRgb> chip;
    const Palette palette;
    for (int c = 1; c < 16; ++c) chip.insert(DisplayColor(palette, c) | 0xFF000000u);
    QStringList folders;
    for (const int size : AppIconSizes()) {
        SCOPED_TRACE(size);
        folders << QStringLiteral("%1x%1").arg(size);
        const QString path = QStringLiteral("%1/%2x%2/apps/tavik.png").arg(kHicolor).arg(size);
        const QImage file(path);
        ASSERT_FALSE(file.isNull()) << path.toStdString() << ": run scripts/draw-icon.sh";
        const QImage drawn = Argb(AppIconImage(size));
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_TRUE(Argb(file) == drawn) << path.toStdString() << " is stale (run scripts/draw-icon.sh); first difference "
                                         << FirstDifference(Argb(file), drawn);
        int transparent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                if (qAlpha(pixel) == 0) {
                    ++transparent;
                    continue;
                }
                ASSERT_EQ(qAlpha(pixel), 255) << "half-transparent at " << x << ", " << y;
                ASSERT_TRUE(chip.count(pixel)) << "not a colour of the chip at " << x << ", " << y << ": " << std::hex << pixel;
            }
        EXPECT_GT(transparent, 0) << "no transparent pixel: the icon would sit on a square";
    }
    QStringList present = QDir(kHicolor).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    present.removeAll(QStringLiteral("scalable"));
    present.sort();
    folders.sort();
    EXPECT_EQ(present, folders);
}

// Catches an SVG left stale, one whose rectangles give other pixels than the
// 32-pixel master, and one that a renderer would smooth.
TEST(AppIconGui, TheSvgHoldsTheMastersPixels) {
    QFile file(kHicolor + QStringLiteral("/scalable/apps/tavik.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg == AppIconSvg()) << "stale: run scripts/draw-icon.sh";
    EXPECT_TRUE(svg.contains(R"(viewBox="0 0 32 32")"));
    EXPECT_TRUE(svg.contains(R"(shape-rendering="crispEdges")"));
    int rects = 0;
    const QImage painted = PaintedRects(svg, &rects);
    EXPECT_EQ(svg.count("<rect "), rects) << "a rectangle in another form";
    EXPECT_TRUE(painted == Argb(AppIconImage(32))) << "first difference " << FirstDifference(painted, Argb(AppIconImage(32)));
}

// Catches a large size smoothed or enlarged from the wrong design, and a
// small one that is the master shrunk instead of its own drawing.
TEST(AppIconGui, SizesAreTheDesignsEnlargedWhole) {
    const QImage master = Argb(AppIconImage(32));
    const QImage middle = Argb(AppIconImage(24));
    const struct { int size; const QImage* design; int k; } sizes[] = {
        {48, &middle, 2}, {64, &master, 2}, {128, &master, 4}, {256, &master, 8},
    };
    for (const auto& s : sizes) {
        const QImage expected = EnlargedArgb(*s.design, s.k);
        EXPECT_TRUE(Argb(AppIconImage(s.size)) == expected) << s.size << ": first difference "
                                                           << FirstDifference(Argb(AppIconImage(s.size)), expected);
    }
    EXPECT_TRUE(AppIconImage(20).isNull());
    for (const int size : {16, 24})
        EXPECT_FALSE(Argb(AppIconImage(size)) == Argb(master.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
            << size;
}

// Catches a window without the icon, or with one size only (the window
// system then scales it for the task bar and the switcher).
TEST(AppIconGui, TheMainWindowOffersEverySize) {
    QApplication::setQuitOnLastWindowClosed(false);
    const auto window = ShowMainWindow();
    const QIcon icon = window->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage shown = Argb(icon.pixmap(QSize(size, size), 1.0).toImage());
        EXPECT_TRUE(shown == Argb(AppIconImage(size))) << "first difference " << FirstDifference(shown, Argb(AppIconImage(size)));
    }
}
