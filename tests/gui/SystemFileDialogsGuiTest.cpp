// View > Use the System's File Dialogs on a shown main window: with it on,
// every chooser is a QFileDialog (Qt's own widget here, the offscreen
// platform having no native one) with the chooser's pattern, extension,
// refusals and replace question; off, the choosers. Every file lives in a
// temporary folder, the settings in the test's own configuration folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include "export/CSource.h"
#include "files/ChooserDialog.h"
#include "files/DatFile.h"
#include "print/PrinterForm.h"
#include "view/PictureFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

QSettings Remembered() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

GraphicsSet Varied() {
    GraphicsSet set = NewGraphicsSet();
    for (int c = 0; c < kCharacters; ++c) set.PatternTable[c].fill(Byte(c * 7));
    for (int x = 0; x < kScreenColumns; ++x) set.NameTable[x][x % kScreenRows] = Byte(x + 40);
    return set;
}

// Expects the desktop's dialog of that name, types text into its file name
// field and presses Return, as a user does.
ModalScript::Step TypeIntoFileDialog(const char* name, QString text) {
    return AnswerDialog(name, [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "not the desktop's file dialog";
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// Expects the desktop's dialog of that name with the chooser's kind of file
// and extension, and cancels it.
ModalScript::Step ExpectFileDialog(const char* name, QFileDialog::AcceptMode mode, const QString& filter, const char* suffix) {
    return AnswerDialog(name, [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "not the desktop's file dialog";
        EXPECT_EQ(dialog->acceptMode(), mode);
        EXPECT_EQ(dialog->nameFilters(), QStringList({filter}));
        EXPECT_EQ(dialog->defaultSuffix(), QString::fromLatin1(suffix));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->reject();
    });
}

ModalScript::Step Close(const char* name) {
    return AnswerDialog(name, [](QWidget* d) { d->close(); });
}

class SystemFileDialogsGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        Remembered().clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        Remembered().clear();
        SetSystemFileDialogs(false);
    }
    // A shown window with the option chosen in its menu.
    std::unique_ptr<MainWindow> windowWithSystemDialogs() {
        auto window = ShowMainWindow();
        Trigger(*window, "dialoguesSysteme");
        EXPECT_TRUE(SystemFileDialogs());
        return window;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeBytes(const QString& name, const QByteArray& content) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
};

}  // namespace

// An option that is on by default, remembered at start, forgotten at a
// restart, or that leaves the chooser in place (or the other way round)
// goes red.
TEST_F(SystemFileDialogsGui, TheOptionIsRememberedWhenChosenAndDecidesTheDialog) {
    const auto expectOpenDialog = [](MainWindow& window, bool system) {
        ModalScript script({AnswerDialog("OpenDATFile", [=](QWidget* d) {
            EXPECT_EQ(qobject_cast<QFileDialog*>(d) != nullptr, system);
            EXPECT_EQ(qobject_cast<ChooserDialog*>(d) != nullptr, !system);
            d->close();
        })});
        Trigger(window, "Ouvrir");
        EXPECT_TRUE(script.finished());
    };
    {
        auto window = ShowMainWindow();
        EXPECT_FALSE(window->findChild<QAction*>("dialoguesSysteme")->isChecked());
        expectOpenDialog(*window, false);
        window->close();
    }
    EXPECT_TRUE(Remembered().allKeys().isEmpty());
    {
        auto window = windowWithSystemDialogs();
        expectOpenDialog(*window, true);
    }
    {
        SetSystemFileDialogs(false);  // as a new process starts
        auto window = ShowMainWindow();
        EXPECT_TRUE(window->findChild<QAction*>("dialoguesSysteme")->isChecked());
        expectOpenDialog(*window, true);
        Trigger(*window, "dialoguesSysteme");
        expectOpenDialog(*window, false);
    }
    auto window = ShowMainWindow();
    EXPECT_FALSE(window->findChild<QAction*>("dialoguesSysteme")->isChecked());
    expectOpenDialog(*window, false);
}

// An open dialog that does not load the typed file, accepts what the
// chooser refuses, or loses the start folder goes red.
TEST_F(SystemFileDialogsGui, OpenLoadsTheFileTypedIntoIt) {
    std::string error;
    ASSERT_TRUE(WriteDatFile(path("level1.dat").toStdString(), Varied(), &error)) << error;
    writeBytes("bogus.dat", "not a graphics file\r\n");
    auto window = windowWithSystemDialogs();
    window->sharedPaths().DatPath = path("old.dat").toStdString();
    ModalScript script({[&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(dialog, nullptr);
                            EXPECT_EQ(dialog->windowTitle(), "Open DAT file");
                            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
                            EXPECT_EQ(dialog->nameFilters(), QStringList({"*.dat *.tavik"}));
                            EXPECT_EQ(dialog->directory().absolutePath(), dir.path());
                            TypeIntoFileDialog("OpenDATFile", path("bogus.dat"))(modal);
                        },
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            ASSERT_NE(box, nullptr);
                            EXPECT_TRUE(box->text().startsWith("Illegal DAT file\n" + path("bogus.dat"))) << box->text().toStdString();
                            box->button(QMessageBox::Ok)->click();
                        },
                        TypeIntoFileDialog("OpenDATFile", path("level1.dat"))});
    Trigger(*window, "Ouvrir");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == Varied());
    EXPECT_EQ(window->documentPath(), path("level1.dat"));
    EXPECT_EQ(window->sharedPaths().DatPath, path("level1.dat").toStdString());
    EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("level1.dat"));
}

// A save dialog that drops the extension, asks its own overwrite question
// (an extra modal window), replaces without asking ours, or writes after No,
// goes red.
TEST_F(SystemFileDialogsGui, SaveAsAppendsTheExtensionAndAsksTheReplaceQuestion) {
    const QString replace = QStringLiteral("Do you want to replace this DAT file");
    auto window = windowWithSystemDialogs();
    window->session().set = Varied();
    {
        ModalScript script({TypeIntoFileDialog("SaveAsDATFile", path("level"))});
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(window->documentPath(), path("level.dat"));
        GraphicsSet read = NewGraphicsSet();
        EXPECT_TRUE(ReadDatFile(path("level.dat").toStdString(), read).loaded);
        EXPECT_TRUE(read == Varied());
    }
    {  // A name with another extension gets it appended, as in the chooser.
        ModalScript script({TypeIntoFileDialog("SaveAsDATFile", path("level.v1"))});
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(window->documentPath(), path("level.v1.dat"));
    }
    const QByteArray saved = bytes("level.dat");
    window->session().set.PatternTable[3][3] ^= 0xFF;
    {  // No: the dialog again, closed: nothing written.
        ModalScript script({TypeIntoFileDialog("SaveAsDATFile", path("level")), AnswerMessage(replace, QMessageBox::No),
                            Close("SaveAsDATFile"), AnswerMessage("To save your work just select Save item in File menu", QMessageBox::Ok)});
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(bytes("level.dat"), saved);
    }
    {  // Yes: replaced.
        ModalScript script({TypeIntoFileDialog("SaveAsDATFile", path("LEVEL.DAT")), AnswerMessage(replace, QMessageBox::No),
                            TypeIntoFileDialog("SaveAsDATFile", path("level.dat")), AnswerMessage(replace, QMessageBox::Yes)});
        writeBytes("LEVEL.DAT", "x");
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
        EXPECT_NE(bytes("level.dat"), saved);
        EXPECT_EQ(bytes("LEVEL.DAT"), "x");
        EXPECT_FALSE(window->session().state.Modified);
    }
}

// A chooser left out of the switch, or one whose dialog lost its pattern or
// extension, goes red; the C export keeps its options.
TEST_F(SystemFileDialogsGui, EveryChooserBecomesTheDesktopsDialog) {
    auto window = windowWithSystemDialogs();
    const ModalScript::Step confirmCartridge = AnswerDialog("BuildCartridge", [](QWidget* d) {
        QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    const ModalScript::Step confirmExportOptions = AnswerDialog("Export2COptions", [](QWidget* d) {
        QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    const ModalScript::Step confirmGameExport = AnswerDialog("ExportForGame", [](QWidget* d) {
        QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    const struct {
        const char* item;
        std::vector<ModalScript::Step> before;
        const char* dialog;
        QFileDialog::AcceptMode mode;
        QString filter;
        const char* suffix;
        std::vector<ModalScript::Step> after = {};
    } cases[] = {
        {"Ouvrir", {}, "OpenDATFile", QFileDialog::AcceptOpen, QStringLiteral("*.dat *.tavik"), ""},
        {"SauverSous", {}, "SaveAsDATFile", QFileDialog::AcceptSave, QStringLiteral("*.dat *.tavik"), "dat",
         {AnswerMessage("To save your work just select Save item in File menu", QMessageBox::Ok)}},
        {"ExporterC", {confirmExportOptions}, "Export2C", QFileDialog::AcceptSave, QStringLiteral("*.c"), "c"},
        {"ExporterASM", {}, "Export2ASM", QFileDialog::AcceptSave, QStringLiteral("*.asm"), "asm"},
        {"ExporterJeu", {confirmGameExport}, "ExportForGameFile", QFileDialog::AcceptSave, QStringLiteral("*.c"), "c"},
        {"ImporterImage", {}, "ImportImageFile", QFileDialog::AcceptOpen, PictureNamePatterns(), ""},
        {"ConstruireCartouche", {confirmCartridge}, "SaveAsROMFile", QFileDialog::AcceptSave, QStringLiteral("*.rom"), "rom"},
        {"morefont", {}, "OpenFCVFile", QFileDialog::AcceptOpen, QStringLiteral("*.fcv"), ""},
        {"savefont", {}, "SaveAsFCVFile", QFileDialog::AcceptSave, QStringLiteral("*.fcv"), "fcv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        std::vector<ModalScript::Step> steps = c.before;
        steps.push_back(ExpectFileDialog(c.dialog, c.mode, c.filter, c.suffix));
        steps.insert(steps.end(), c.after.begin(), c.after.end());
        ModalScript script(steps);
        Trigger(*window, c.item);
        EXPECT_TRUE(script.finished());
    }

    {  // The print window's save to PDF.
        ModalScript script({ExpectFileDialog("SaveAsPDFFile", QFileDialog::AcceptSave, QStringLiteral("*.pdf"), "pdf")});
        EXPECT_FALSE(SaveAsPDFFile(window.get(), window->sharedPaths()));
        EXPECT_TRUE(script.finished());
    }

    // The C export: its options first, then the dialog; written as the chooser's would be.
    ModalScript script({AnswerDialog("Export2COptions",
                                     [](QWidget* d) {
                                         auto* rle = Control<QCheckBox>(d, "RLE");
                                         EXPECT_FALSE(rle->isChecked());
                                         QTest::mouseClick(rle, Qt::LeftButton, Qt::NoModifier, QPoint(6, rle->height() / 2));
                                         QTest::keyClick(Control<QScrollBar>(d, "HScroll1"), Qt::Key_Right);
                                         QTest::keyClick(Control<QScrollBar>(d, "HScroll2"), Qt::Key_Left);
                                         EXPECT_EQ(Control<QLabel>(d, "l_HScroll1")->text(), " 1");
                                         QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
                                     }),
                        TypeIntoFileDialog("Export2C", path("game"))});
    window->session().set = Varied();
    Trigger(*window, "ExporterC");
    EXPECT_TRUE(script.finished());
    RleBuffers buffers;
    EXPECT_TRUE(bytes("game.c").toStdString() ==
                CSourceText(Varied(), {.encoding = TableEncoding::Rle, .startLine = 1, .endLine = 22}, buffers));
    EXPECT_TRUE(window->sharedPaths().RleFlag);
}
