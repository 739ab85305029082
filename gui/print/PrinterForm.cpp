/*
 * Shows the print window and sends the pattern sheet either to a printer or to a PDF file. A click
 * on the button runs print(), which checks the choices, opens the print module and asks for a
 * printer name; that name decides between printOnPrinter() and saveAsPdf(). Both return true only
 * when the sheet went out, and only then does the window close.
 */
#include "print/PrinterForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "files/FileIo.h"
#include "print/PrinterAccess.h"
#include "print/SheetPainter.h"
#include "view/Fonts.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

// The one replaceable lookup, shared by every print window; it is read at each print, so a
// replacement also affects a window already open.
PrinterLookup& Lookup() {
    static PrinterLookup lookup;  // empty: the print module's default printer
    return lookup;
}

}  // namespace

void SetDefaultPrinterLookup(PrinterLookup lookup) { Lookup() = std::move(lookup); }

ChooserOptions SaveAsPdfFileOptions() {
    return SaveChooserOptions(QStringLiteral("SaveAsPDFFile"), QStringLiteral("Save As PDF File"), QStringLiteral(".pdf"),
                              QStringLiteral("Do you want to replace this PDF file"));
}

bool SaveAsPDFFile(QWidget* parent, SharedPaths& paths) { return RunChooser(SaveAsPdfFileOptions(), paths.PdfPath, parent); }

// The queries are moved into the form, but the paths are held by reference and must outlive it.
PrinterForm::PrinterForm(SheetQueries queries, SharedPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      queries_(std::move(queries)),
      paths_(paths) {
    setObjectName(QStringLiteral("PrinterForm"));
    setWindowTitle(QStringLiteral("Print"));
    setFont(WindowFont());
    setModal(true);
    setFixedSize(215, 118);

    auto* label = new QLabel(QStringLiteral("paper size :"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 8, 81, 17);
    label->setAlignment(Qt::AlignCenter);

    paperSize_ = new QComboBox(this);
    paperSize_->setObjectName(QStringLiteral("PaperSize"));
    paperSize_->setGeometry(88, 8, 121, 21);
    // Narrow, so that "select papersize" fits beside the arrow.
    QFont narrow = SmallWindowFont();
    narrow.setStretch(QFont::Condensed);
    paperSize_->setFont(narrow);
    paperSize_->setPlaceholderText(QStringLiteral("select papersize"));
    for (const PaperInfo& paper : kSheetPapers) paperSize_->addItem(QString::fromLatin1(paper.name), paper.code);
    // A combo box selects its first item when it is filled; -1 undoes that, so the placeholder
    // shows and print() can tell that no size was chosen.
    paperSize_->setCurrentIndex(-1);

    pattern_ = new QCheckBox(QStringLiteral("character pattern table"), this);
    pattern_->setObjectName(QStringLiteral("chk_PATTERN"));
    pattern_->setGeometry(8, 40, 201, 17);

    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmd_print"));
    print->setGeometry(144, 88, 65, 25);
    // Without this a button in a dialog can become the default one, and Enter would print.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &PrinterForm::print);
}

void PrinterForm::print() {
    const int index = paperSize_->currentIndex();
    // What is missing is said, and the window stays for the user to choose it.
    QStringList missing;
    if (index < 0) missing << QStringLiteral("select a paper size");
    if (!pattern_->isChecked()) missing << QStringLiteral("tick \"%1\"").arg(pattern_->text());
    // With neither choice made the message reads: Nothing was printed: select a paper size and
    // tick "character pattern table".
    if (!missing.isEmpty()) {
        ShowWarning(this, QStringLiteral("Nothing was printed: %1.").arg(missing.join(QStringLiteral(" and "))));
        return;
    }
    const int code = paperSize_->itemData(index).toInt();
    // Letter stays the paper if no entry has the code.
    SheetPaper paper = SheetPaper::Letter;
    for (const PaperInfo& info : kSheetPapers)
        if (info.code == code) paper = info.paper;
    QString error;
    const PrinterAccess* access = OpenPrinterAccess(&error);  // opened already with the window
    if (!access) {
        ShowWarning(this, error);
        return;
    }
    // A lookup that is set wins over the module's default printer; an empty name from either leads
    // to the PDF offer.
    const QString printer = Lookup() ? Lookup()() : access->defaultPrinter();
    if (printer.isEmpty() ? saveAsPdf(paper) : printOnPrinter(*access, printer, paper)) accept();
}

bool PrinterForm::printOnPrinter(const PrinterAccess& access, const QString& name, SheetPaper paper) {
    // The device belongs to the caller, so the unique_ptr deletes it on every return.
    const std::unique_ptr<QPagedPaintDevice> printer(access.openPrinter(name, QStringLiteral("TAVIK pattern table")));
    SetUpSheetPage(*printer, paper);
    // PaintPatternSheet also ends the document, so false covers a sheet that was begun but not
    // finished.
    if (PaintPatternSheet(*printer, queries_)) return true;
    ShowWarning(this, QStringLiteral("Cannot print on %1: the printer did not take the sheet").arg(name));
    return false;
}

// Answering No or leaving the chooser without a choice returns false with no warning, as the user
// decided it; the print window stays open.
bool PrinterForm::saveAsPdf(SheetPaper paper) {
    if (!AskYesNo(this, QStringLiteral("No printer is available. Save the sheet as a PDF file?"))) return false;
    if (!SaveAsPDFFile(this, paths_)) return false;
    // The whole document is drawn in memory first, so a failed drawing never touches the chosen
    // file.
    const QByteArray pdf = PatternSheetPdf(paper, queries_);
    std::string error;
    // Both failures, an empty document and a failed write, leave their reason in error and share
    // the warning below.
    if (pdf.isEmpty())
        error = "Cannot draw the print sheet";
    else if (WriteFileAtomically(paths_.PdfPath, std::string(pdf.constData(), std::size_t(pdf.size())), &error)) {
        emit pdfWritten(QString::fromStdString(paths_.PdfPath));
        return true;
    }
    ShowWarning(this, QString::fromStdString(error));
    return false;
}

}  // namespace tavik
