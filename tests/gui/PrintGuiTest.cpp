// The print window on a shown main window, answered by a timer: its layout,
// the clicks that print nothing, and the PDF branch taken where no printer
// is installed (the lookup is made to find none, so no test ever prints).
// The window opens the built print module as the editor does; a missing or
// broken module is reported. Every file lives in a temporary folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>

#include "files/ChooserDialog.h"
#include "files/FileIo.h"
#include "print/PrinterAccess.h"
#include "print/PrinterForm.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// Picks the paper by typing its first letter into the box, as a user may.
void ChoosePaper(QWidget* form, const char* letter) {
    auto* box = Control<QComboBox>(form, "PaperSize");
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(letter));
}

void ClickPrint(QWidget* form) { QTest::mouseClick(Control<QPushButton>(form, "cmd_print"), Qt::LeftButton); }

void NameFile(QWidget* chooser, const QString& name) {
    auto* box = Control<QLineEdit>(chooser, "Text1");
    box->clear();
    QTest::keyClicks(box, name);
    QTest::keyClick(box, Qt::Key_Return);
}

const QString kNoPrinter = QStringLiteral("No printer is available. Save the sheet as a PDF file?");

class PrintGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        SetPrinterModuleFolders({QFileInfo(QStringLiteral(TAVIK_PRINT_MODULE)).absolutePath()});
        SetDefaultPrinterLookup([] { return QString(); });
        window = ShowMainWindow();
        window->sharedPaths().PdfPath = path("").toStdString();  // the chooser starts in the folder
    }
    void TearDown() override {
        window.reset();
        SetDefaultPrinterLookup({});
        SetPrinterModuleFolders(DefaultPrinterModuleFolders());
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    // Opens the print window from the menu and runs the steps, the first of
    // which gets the window.
    void print(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        window->findChild<QAction*>("ShowPrintForm")->trigger();
        EXPECT_TRUE(script.finished());
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Catches a paper item with the wrong code or order, a preselected paper or
// ticked box, and a control out of place.
TEST_F(PrintGui, WindowShowsItsControlsUnselected) {
    print({AnswerDialog("PrinterForm", [](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Print");
        EXPECT_EQ(form->size(), QSize(215, 118));
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        const struct { const char* name; QRect geometry; } controls[] = {
            {"Label1", {8, 8, 81, 17}}, {"PaperSize", {88, 8, 121, 21}}, {"chk_PATTERN", {8, 40, 201, 17}}, {"cmd_print", {144, 88, 65, 25}},
        };
        for (const auto& c : controls) EXPECT_EQ(Control(form, c.name)->geometry(), c.geometry) << c.name;
        EXPECT_EQ(Control<QLabel>(form, "Label1")->text(), "paper size :");
        auto* paper = Control<QComboBox>(form, "PaperSize");
        EXPECT_EQ(paper->currentIndex(), -1);
        EXPECT_EQ(paper->placeholderText(), "select papersize");
        ASSERT_EQ(paper->count(), 3);
        const struct { const char* text; int code; } items[] = {{"Letter", 1}, {"A4", 9}, {"B5", 13}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(paper->itemText(i), items[i].text);
            EXPECT_EQ(paper->itemData(i).toInt(), items[i].code);
        }
        auto* pattern = Control<QCheckBox>(form, "chk_PATTERN");
        EXPECT_EQ(pattern->text(), "character pattern table");
        EXPECT_FALSE(pattern->isChecked());
        EXPECT_EQ(Control<QPushButton>(form, "cmd_print")->text(), "Print");
        form->close();
    })});
}

// Catches a click without a paper or without the table ticked that says
// nothing, closes the window or prints (with no printer found, a print would
// ask to save a PDF): each says what is missing and the window stays.
TEST_F(PrintGui, PrintWithSomethingMissingSaysWhatAndPrintsNothing) {
    const QString table = QStringLiteral("tick \"character pattern table\"");
    print({AnswerDialog("PrinterForm",
                        [](QWidget* form) {
                            ClickPrint(form);  // neither
                            EXPECT_TRUE(form->isVisible());
                            QTest::mouseClick(Control<QCheckBox>(form, "chk_PATTERN"), Qt::LeftButton);
                            ClickPrint(form);  // no paper size
                            EXPECT_TRUE(form->isVisible());
                            QTest::mouseClick(Control<QCheckBox>(form, "chk_PATTERN"), Qt::LeftButton);
                            ChoosePaper(form, "B");
                            EXPECT_EQ(Control<QComboBox>(form, "PaperSize")->currentText(), "B5");
                            ClickPrint(form);  // box clear
                            EXPECT_TRUE(form->isVisible());
                            form->close();
                        }),
           AnswerMessage("Nothing was printed: select a paper size and " + table + ".", QMessageBox::Ok),
           AnswerMessage("Nothing was printed: select a paper size.", QMessageBox::Ok),
           AnswerMessage("Nothing was printed: " + table + ".", QMessageBox::Ok)});
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(window->sharedPaths().PdfPath, path("").toStdString());
}

// Catches No or a closed chooser writing anyway or closing the window, a
// missing extension, the wrong stored path, and the GUI's queries wired to
// the wrong table (the pictures' colours come out of the main window).
TEST_F(PrintGui, WithoutAPrinterSavesTheSheetAsPdf) {
    GraphicsSet& set = window->session().set;
    set.PatternTable[0x41].fill(0xAA);
    set.ColorTable[0x41].fill(0xF1);
    set.PatternTable[0x42].fill(0xF0);
    set.ColorTable[0x42].fill(0x6C);
    window->sharedPaths().DatPath = "/elsewhere/level.dat";  // the PDF chooser keeps a path of its own

    print({AnswerDialog("PrinterForm",
                        [&](QWidget* form) {
                            ChoosePaper(form, "A");
                            QTest::mouseClick(Control<QCheckBox>(form, "chk_PATTERN"), Qt::LeftButton);
                            ClickPrint(form);  // No
                            EXPECT_TRUE(form->isVisible());
                            ClickPrint(form);  // Yes, then the chooser is closed
                            EXPECT_TRUE(form->isVisible());
                            EXPECT_TRUE(files().isEmpty());
                            EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
                            ClickPrint(form);  // Yes, "sheet"
                            EXPECT_FALSE(form->isVisible());
                        }),
           AnswerMessage(kNoPrinter, QMessageBox::No),
           AnswerMessage(kNoPrinter, QMessageBox::Yes),
           AnswerDialog("SaveAsPDFFile",
                        [&](QWidget* chooser) {
                            EXPECT_EQ(chooser->windowTitle(), "Save As PDF File");
                            EXPECT_EQ(static_cast<ChooserDialog*>(chooser)->folder(), dir.path());
                            chooser->close();
                        }),
           AnswerMessage(kNoPrinter, QMessageBox::Yes),
           AnswerDialog("SaveAsPDFFile", [&](QWidget* chooser) { NameFile(chooser, "sheet"); })});
    EXPECT_EQ(files(), QStringList({"sheet.pdf"}));
    EXPECT_EQ(window->sharedPaths().PdfPath, path("sheet.pdf").toStdString());
    EXPECT_TRUE(bytes("sheet.pdf").startsWith("%PDF-"));
    EXPECT_EQ(window->statusBar()->currentMessage(), "PDF file written: " + path("sheet.pdf"));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // Page 2 (characters 0x40..0x7F) of the A4 sheet at 200 dpi. The
    // printable area is the whole sheet: ux = its width / 8.5, uy = its height / 11.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {"-png", "-r", "200", "-f", "2", "-l", "2", "-singlefile", path("sheet.pdf"), path("page")}),
              0);
    const QImage page(path("page.png"));
    ASSERT_EQ(page.size(), QSize(1653, 2339));  // 210 x 297 mm
    const double ux = page.width() / 8.5, uy = page.height() / 11.0, block = 0.225 * uy / 8;
    const auto at = [&](double column, double row, int cellRow) {
        return page.pixelColor(int(1.5 * ux + (column + 0.5) * block), int((2 + cellRow / 4.0) * uy + (row + 0.5) * block));
    };
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, 3, 1), x % 2 == 0 ? QColor(Qt::white) : QColor(Qt::black)) << "0x41 column " << x;
    EXPECT_EQ(at(0, 0, 2), QColor(212, 82, 77));  // 0x42: colour 6 on colour 12
    EXPECT_EQ(at(7, 7, 2), QColor(33, 176, 59));
}

// Catches a replace prompt of another dialog, a file replaced after No, and
// a failed write that closes the window unseen or leaves anything behind.
TEST_F(PrintGui, ReplacesOnlyWhenToldAndReportsAFailedWrite) {
    QFile old(path("sheet.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old sheet");
    old.close();

    detail::FileCalls failing = detail::SystemFileCalls();
    failing.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    const QString failure = QStringLiteral("Cannot write %1: %2").arg(path("other.pdf"), QString::fromLocal8Bit(strerror(EIO)));
    print({AnswerDialog("PrinterForm",
                        [&](QWidget* form) {
                            ChoosePaper(form, "L");
                            QTest::mouseClick(Control<QCheckBox>(form, "chk_PATTERN"), Qt::LeftButton);
                            detail::SetFileCalls(failing);
                            ClickPrint(form);  // "sheet": No; "other": the write fails
                            detail::SetFileCalls(detail::SystemFileCalls());
                            EXPECT_TRUE(form->isVisible());
                            EXPECT_EQ(files(), QStringList({"sheet.pdf"}));
                            EXPECT_EQ(bytes("sheet.pdf"), "old sheet");
                            EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());  // not on a failure
                            ClickPrint(form);  // "sheet": Yes
                            EXPECT_FALSE(form->isVisible());
                        }),
           AnswerMessage(kNoPrinter, QMessageBox::Yes),
           AnswerDialog("SaveAsPDFFile", [](QWidget* chooser) { NameFile(chooser, "sheet"); }),
           AnswerMessage("Do you want to replace this PDF file", QMessageBox::No),
           AnswerDialog("SaveAsPDFFile", [](QWidget* chooser) { NameFile(chooser, "other"); }),
           AnswerMessage(failure, QMessageBox::Ok),
           AnswerMessage(kNoPrinter, QMessageBox::Yes),
           AnswerDialog("SaveAsPDFFile", [](QWidget* chooser) { NameFile(chooser, "sheet"); }),
           AnswerMessage("Do you want to replace this PDF file", QMessageBox::Yes)});
    detail::SetFileCalls(detail::SystemFileCalls());
    EXPECT_EQ(files(), QStringList({"sheet.pdf"}));
    EXPECT_TRUE(bytes("sheet.pdf").startsWith("%PDF-"));
}

// Catches a missing or foreign module that crashes the editor, opens a print
// window that cannot print, or fails in silence; the document stays as it was.
TEST_F(PrintGui, AModuleThatCannotBeOpenedIsReported) {
    const QString module = QFileInfo(QStringLiteral(TAVIK_PRINT_MODULE)).fileName();
    ASSERT_TRUE(QDir(dir.path()).mkdir("empty"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("foreign"));
    QFile foreign(path("foreign/" + module));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("no library");
    foreign.close();
    window->session().set.PatternTable[0x41].fill(0x3C);
    const GraphicsSet before = window->session().set;
    const struct { const char* folder; QString message; } cases[] = {
        {"empty", "Cannot print: the print module " + module + " was not found in " + path("empty")},
        {"foreign", "Cannot print: the print module " + path("foreign/" + module) + " could not be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        SetPrinterModuleFolders({path(c.folder)});
        print({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                ADD_FAILURE() << "expected a message, got " << modal->objectName().toStdString();
                modal->close();
                return;
            }
            EXPECT_TRUE(box->text().startsWith(c.message)) << box->text().toStdString();
            EXPECT_EQ(box->windowTitle(), "Warning");
            box->button(QMessageBox::Ok)->click();
        }});
        EXPECT_EQ(window->session().set, before);
        EXPECT_FALSE(window->session().state.Modified);
    }
}

// Catches an installed editor that does not find its module where the
// installation puts it (bin/tavik, lib/tavik/libtavik_print.so): the
// install tree is copied into the test's folder, so any prefix will do.
TEST_F(PrintGui, AnInstalledEditorFindsItsModule) {
    const QString module = QFileInfo(QStringLiteral(TAVIK_PRINT_MODULE)).fileName();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(TAVIK_INSTALL_BINDIR)));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(TAVIK_INSTALL_MODULEDIR)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVIK_PRINT_MODULE), path(TAVIK_INSTALL_MODULEDIR "/" + module)));
    SetPrinterModuleFolders(PrinterModuleFolders(path(TAVIK_INSTALL_BINDIR)));
    QString error;
    EXPECT_NE(OpenPrinterAccess(&error), nullptr) << error.toStdString();
}

// Catches a printer device from the module that is not wired, not set up or
// not freed, and a printer that takes no sheet closing the window in silence:
// a printer unknown to the system gives a device that cannot be painted on.
TEST_F(PrintGui, APrinterThatTakesNoSheetIsReported) {
    SetDefaultPrinterLookup([] { return QStringLiteral("tavik-test-no-such-printer"); });
    print({AnswerDialog("PrinterForm",
                        [&](QWidget* form) {
                            ChoosePaper(form, "A");
                            QTest::mouseClick(Control<QCheckBox>(form, "chk_PATTERN"), Qt::LeftButton);
                            ClickPrint(form);
                            EXPECT_TRUE(form->isVisible());
                            form->close();
                        }),
           AnswerMessage("Cannot print on tavik-test-no-such-printer: the printer did not take the sheet", QMessageBox::Ok)});
    EXPECT_TRUE(files().isEmpty());
}
