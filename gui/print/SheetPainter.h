#pragma once
// The one painter of the pattern-table sheet: draws the four pages on any
// paged device (a printer, a PDF writer) from the core's page geometry.
// Needs QtGui only, so tavik-cli draws the same pages without widgets.

#include <QByteArray>
#include <QPageSize>

#include "print/PrintSheet.h"

class QPagedPaintDevice;

namespace tavik {

// Letter, A4 and JIS B5 (182 x 257 mm).
QPageSize SheetPageSize(SheetPaper paper);

// Sets the paper size and portrait orientation; the margins stay the device's.
void SetUpSheetPage(QPagedPaintDevice& device, SheetPaper paper);

// Draws the four pages on the device, whose page is set up and which has not
// been painted on yet, and ends the document. False when the device could
// not be painted on or the document could not be finished.
bool PaintPatternSheet(QPagedPaintDevice& device, const SheetQueries& queries);

// The four pages as a PDF document on the whole paper (no margins); empty on
// failure.
QByteArray PatternSheetPdf(SheetPaper paper, const SheetQueries& queries);

}  // namespace tavik
