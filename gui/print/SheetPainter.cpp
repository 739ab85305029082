#include "print/SheetPainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "files/OutputMark.h"
#include "view/RasterImage.h"

namespace tavik {

namespace {

QFont SheetFont(const char* family, QFont::StyleHint hint, double points) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    return font;
}

// Text drawn with its top-left corner at the point.
void DrawTextAt(QPainter& painter, const QFontMetricsF& metrics, SheetPoint at, const QString& text) {
    // drawText() takes the baseline, so the ascent is added: a top at y = 100 with an ascent of 12
    // gives 112.
    painter.drawText(QPointF(at.x, at.y + metrics.ascent()), text);
}

}  // namespace

QPageSize SheetPageSize(SheetPaper paper) {
    switch (paper) {
    case SheetPaper::A4: return QPageSize(QPageSize::A4);
    case SheetPaper::B5: return QPageSize(QPageSize::JisB5);
    case SheetPaper::Letter: break;
    }
    return QPageSize(QPageSize::Letter);
}

void SetUpSheetPage(QPagedPaintDevice& device, SheetPaper paper) {
    device.setPageSize(SheetPageSize(paper));
    device.setPageOrientation(QPageLayout::Portrait);
}

bool PaintPatternSheet(QPagedPaintDevice& device, const SheetQueries& queries) {
    // The printable area, in device units.
    const PageUnits units = SheetUnits(device.width(), device.height());
    // The label size: "0" in Courrier a quarter of uy high, at the size the
    // font system accepted.
    QFont label = SheetFont(kLabelFontFamily, QFont::TypeWriter, kMeasureFontPoints);
    // The height is measured at kMeasureFontPoints against the device, so the device's resolution
    // counts and not the screen's.
    label.setPointSizeF(LabelSize(units, QFontMetricsF(label, &device).height()));
    const double s = label.pointSizeF();
    const QFont title = SheetFont(kTitleFontFamily, QFont::SansSerif, 2 * s);
    const QFontMetricsF titleMetrics(title, &device), labelMetrics(label, &device);
    const QString titleText = QString::fromLatin1(kSheetTitle);

    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The PDF engine would store the pictures as JPEG; the 8 x 8 blocks must stay sharp.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The line width follows the page units: uy = 300 gives a pen 3 units wide.
    painter.setPen(QPen(Qt::black, units.uy / 100));
    bool ok = true;
    for (int m = 0; m < kSheetPages && ok; ++m) {
        // begin() has already started the first page; calling newPage() for it too would put out a
        // blank one.
        if (m > 0) ok = device.newPage();
        const SheetPage page =
            SheetPageLayout(m, units, titleMetrics.horizontalAdvance(titleText), titleMetrics.height(), labelMetrics.height());
        painter.setFont(title);
        DrawTextAt(painter, titleMetrics, page.titleAt, titleText);
        painter.setFont(label);
        for (const SheetCell& cell : page.cells) {
            DrawTextAt(painter, labelMetrics, cell.numberAt, QString::fromStdString(cell.number));
            painter.drawLine(QPointF(cell.lineFrom.x, cell.lineFrom.y), QPointF(cell.lineTo.x, cell.lineTo.y));
            // WrapRaster only points into the raster's pixels, so the raster is held in a local
            // that outlives the drawImage() call.
            const Raster picture = CharacterPicture(cell.character, queries);
            painter.drawImage(QRectF(cell.pictureAt.x, cell.pictureAt.y, cell.pictureSide, cell.pictureSide), WrapRaster(picture));
        }
    }
    // end() runs even after a failed page, and its own failure also makes the result false.
    return painter.end() && ok;
}

QByteArray PatternSheetPdf(SheetPaper paper, const SheetQueries& queries) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    {
        QPdfWriter writer(&buffer);
        // The mark by which print knows its own sheet: Qt writes the Info
        // dictionary, Creator in it, as the file's first object.
        writer.setCreator(QString::fromUtf8(kOutputMark.data(), qsizetype(kOutputMark.size())));
        writer.setTitle(QString::fromLatin1(kSheetTitle));
        SetUpSheetPage(writer, paper);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!PaintPatternSheet(writer, queries)) return {};
    }
    return pdf;
}

}  // namespace tavik
