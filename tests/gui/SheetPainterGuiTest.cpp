// The sheet painter's paper and pages, read from the PDF it writes: every
// page's media box and the number of pages.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSizeF>
#include <vector>

#include "model/GraphicsSet.h"
#include "print/SheetPainter.h"

using namespace tavik;

namespace {

struct PdfPages {
    int count = 0;
    std::vector<QSizeF> media;  // each page's media box, in points
};

PdfPages PagesOf(const QByteArray& pdf) {
    PdfPages pages;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    for (auto it = page.globalMatch(text); it.hasNext(); it.next()) ++pages.count;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pages.media.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return pages;
}

}  // namespace

// Catches B5 drawn on ISO B5 (176 x 250 mm), a paper mapped to another
// size, and a page left out or added.
TEST(SheetPainter, FourPagesOnEachPaper) {
    GraphicsSet set = NewGraphicsSet();
    const Palette palette;
    const SheetQueries queries{[&](int car, int y) { return lepattern(set, car, y); },
                               [&](int car, int y) { return lecolor(set, car, y); },
                               [&](int c) { return lepalette(palette, c); }};
    constexpr double kPointsPerMm = 72 / 25.4;
    for (const PaperInfo& paper : kSheetPapers) {
        SCOPED_TRACE(paper.name);
        const QSizeF size = SheetPageSize(paper.paper).size(QPageSize::Millimeter);
        EXPECT_NEAR(size.width(), paper.widthMm, 0.5);
        EXPECT_NEAR(size.height(), paper.heightMm, 0.5);

        const PdfPages pages = PagesOf(PatternSheetPdf(paper.paper, queries));
        EXPECT_EQ(pages.count, kSheetPages);
        ASSERT_EQ(pages.media.size(), std::size_t(kSheetPages));
        for (const QSizeF& media : pages.media) {
            EXPECT_NEAR(media.width(), paper.widthMm * kPointsPerMm, 1);
            EXPECT_NEAR(media.height(), paper.heightMm * kPointsPerMm, 1);
        }
    }
    const QSizeF b5 = SheetPageSize(SheetPaper::B5).size(QPageSize::Millimeter);
    EXPECT_NEAR(b5.width(), 182, 0.5);
    EXPECT_NEAR(b5.height(), 257, 0.5);
}
