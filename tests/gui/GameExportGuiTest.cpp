// Export for Game in the File menu on a shown main window: the choices
// dialog, the save chooser, the files written being tavik-cli's for the same
// choices, the choices remembered only by OK, and the refusals.
#include "GuiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

#include "files/ChooserDialog.h"
#include "files/DatFile.h"
#include "files/FileIo.h"
#include "files/ProjectFile.h"

#include "../common/ExportProject.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

QSettings Remembered() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

// The choices as the dialog's controls take them.
struct Choices {
    int language = 0;  // C, Assembler
    int syntax = 0;    // Classic, sdas, pasmo, z80asm
    int compression = 0;  // None, RLE, ZX0
    bool constant = true;
    QString prefix;
    bool header = true;
    int start = 0;
    int end = 23;
};

void SetChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A spin box set by typing its value over the selected text.
void TypeValue(QSpinBox* box, int value) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

void SetCombo(QComboBox* combo, int index) {
    // From the first item, one Down press per item.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

void Fill(QWidget* d, const Choices& c) {
    SetCombo(Control<QComboBox>(d, "cboLanguage"), c.language);
    if (c.language == 1) SetCombo(Control<QComboBox>(d, "cboSyntax"), c.syntax);
    SetCombo(Control<QComboBox>(d, "cboCompression"), c.compression);
    auto* prefix = Control<QLineEdit>(d, "txtPrefix");
    prefix->clear();
    QTest::keyClicks(prefix, c.prefix);
    if (c.language == 0) {
        SetChecked(Control<QCheckBox>(d, "chkConst"), c.constant);
        SetChecked(Control<QCheckBox>(d, "chkHeader"), c.header);
        TypeValue(Control<QSpinBox>(d, "spnEnd"), c.end);
        TypeValue(Control<QSpinBox>(d, "spnStart"), c.start);
    }
}

// What the controls show.
Choices Shown(QWidget* d) {
    return {Control<QComboBox>(d, "cboLanguage")->currentIndex(), Control<QComboBox>(d, "cboSyntax")->currentIndex(),
            Control<QComboBox>(d, "cboCompression")->currentIndex(), Control<QCheckBox>(d, "chkConst")->isChecked(),
            Control<QLineEdit>(d, "txtPrefix")->text(), Control<QCheckBox>(d, "chkHeader")->isChecked(),
            Control<QSpinBox>(d, "spnStart")->value(), Control<QSpinBox>(d, "spnEnd")->value()};
}

void ExpectShown(QWidget* d, const Choices& c) {
    const Choices shown = Shown(d);
    EXPECT_EQ(shown.language, c.language);
    EXPECT_EQ(shown.syntax, c.syntax);
    EXPECT_EQ(shown.compression, c.compression);
    EXPECT_EQ(shown.constant, c.constant);
    EXPECT_EQ(shown.prefix, c.prefix);
    EXPECT_EQ(shown.header, c.header);
    EXPECT_EQ(shown.start, c.start);
    EXPECT_EQ(shown.end, c.end);
}

// The choices made in the dialog, the file named in the chooser, and the
// tavik-cli command and options that write the same.
struct ExportCase {
    const char* label;
    Choices choices;
    QString file;
    QString command;
    QStringList options;
    QString header;
};

class GameExportGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        Remembered().remove(QStringLiteral("GameExport"));
        window = ShowMainWindow();
        FillEveryTable(window->session().set);
    }
    void TearDown() override {
        window.reset();
        Remembered().remove(QStringLiteral("GameExport"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(missing)");
    }
    QStringList listing() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }
    QString status() const { return window->statusBar()->currentMessage(); }

    void run(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        auto* action = window->findChild<QAction*>(QStringLiteral("ExporterJeu"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
        QTest::qWait(20);
    }
    static ModalScript::Step choose(const Choices& c) {
        return AnswerDialog("ExportForGame", [=](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Export for Game");
            Fill(d, c);
            QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
    }
    ModalScript::Step save(const QString& name) {
        return AnswerDialog("ExportForGameFile", [=, this](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Export for Game");
            qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
            auto* box = Control<QLineEdit>(d, "Text1");
            box->clear();
            QTest::keyClicks(box, name);
            QTest::keyClick(box, Qt::Key_Return);
        });
    }

    // What tavik-cli writes for the document and these arguments, in a
    // folder of its own: file name to bytes. The document goes to it as a
    // project file when it is a project, else as a DAT file.
    std::map<QString, std::string> cliOutput(const QString& command, const QString& out, QStringList options,
                                             const QString& header = {}) {
        QTemporaryDir cliDir;
        EXPECT_TRUE(cliDir.isValid());
        std::string error;
        const EditorSession& session = window->session();
        const QString in = session.IsProject() ? QStringLiteral("in.tavik") : QStringLiteral("in.dat");
        EXPECT_TRUE(WriteFileAtomically(cliDir.filePath(in).toStdString(),
                                        session.IsProject() ? ProjectFileBytes(session.WholeProject()) : DatFileBytes(session.set),
                                        &error));
        if (!header.isEmpty()) options << "--header" << header;
        QProcess cli;
        cli.setWorkingDirectory(cliDir.path());
        cli.start(QStringLiteral(TAVIK_CLI), QStringList{command, in, out} + options);
        EXPECT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        std::map<QString, std::string> files;
        for (const QString& name : QStringList{out} + (header.isEmpty() ? QStringList() : QStringList{header})) {
            QFile file(cliDir.filePath(name));
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
        }
        return files;
    }

    void expectCliBytes(const ExportCase& c) {
        for (const auto& [name, expected] : cliOutput(c.command, c.file, c.options, c.header))
            EXPECT_TRUE(bytes(name) == expected) << name.toStdString() << ": " << bytes(name).size() << " bytes, "
                                                 << expected.size() << " from tavik-cli";
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Catches a choice not passed on (each case differs from the others in its
// language, syntax, compression, const, prefix, header or line range), a
// header under another name or a guard made of its folders, a header
// written when it was not asked for, and a write that is not told.
TEST_F(GameExportGui, WritesWhatTavikCliWritesForTheSameChoices) {
    const ExportCase cases[] = {
        {"C, ZX0, const, header, prefix", {0, 0, 2, true, "TITLE_", true, 0, 23}, "title.c", "export-c",
         {"--zx0", "--const", "--prefix", "TITLE_"}, "title.h"},
        {"asm, sdas, RLE, prefix", {1, 1, 1, true, "gfx", true, 0, 23}, "title.asm", "export-asm",
         {"--rle", "--syntax", "sdas", "--prefix", "gfx"}, {}},
        {"asm, pasmo", {1, 2, 0, false, "", false, 0, 23}, "pasmo.asm", "export-asm", {"--syntax", "pasmo"}, {}},
        {"C, RLE, lines 3-10, no header", {0, 0, 1, false, "", false, 3, 10}, "lines.c", "export-c",
         {"--rle", "--lines", "3-10"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        run({choose(c.choices), save(QFileInfo(c.file).completeBaseName())});
        expectCliBytes(c);
        const QString written = c.header.isEmpty()
                                    ? QStringLiteral("%1 file written: %2").arg(c.command == "export-c" ? "C" : "ASM", path(c.file))
                                    : QStringLiteral("C file and header written: %1, %2").arg(path(c.file), path(c.header));
        EXPECT_EQ(status(), written);
        EXPECT_TRUE(window->statusBar()->isVisible());
        // Gone with its message: the window is its own size again.
        window->statusBar()->clearMessage();
        EXPECT_FALSE(window->statusBar()->isVisible());
    }
    EXPECT_EQ(listing(), QStringList({"lines.c", "pasmo.asm", "title.asm", "title.c", "title.h"}));
    EXPECT_FALSE(window->session().state.Modified);
}

// Catches choices stored on Cancel or on a refused prefix, choices not
// stored by OK (also when the chooser is then closed), and an opening that
// does not show what was stored.
TEST_F(GameExportGui, RemembersTheChoicesOnlyOnOk) {
    const Choices defaults;
    // The C choices stay as they were, disabled, under the assembler.
    const Choices chosen{1, 3, 2, true, "Hero_", true, 0, 23};
    auto cancelAfter = [](const Choices& c) {
        return AnswerDialog("ExportForGame", [=](QWidget* d) {
            Fill(d, c);
            QTest::mouseClick(Control<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
        });
    };
    run({cancelAfter(chosen)});
    run({AnswerDialog("ExportForGame", [&](QWidget* d) {
        ExpectShown(d, defaults);
        d->close();
    })});
    EXPECT_TRUE(Remembered().childGroups().indexOf("GameExport") < 0);

    // OK, then the chooser closed: nothing written, the choices kept.
    run({choose(chosen), AnswerDialog("ExportForGameFile", [](QWidget* d) { d->close(); })});
    run({AnswerDialog("ExportForGame", [&](QWidget* d) {
        ExpectShown(d, chosen);
        EXPECT_FALSE(Control<QCheckBox>(d, "chkConst")->isEnabled());  // C only
        EXPECT_TRUE(Control<QComboBox>(d, "cboSyntax")->isEnabled());
        Fill(d, Choices{0, 0, 1, true, "Other", true, 2, 5});
        QTest::mouseClick(Control<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
    })});
    run({AnswerDialog("ExportForGame", [&](QWidget* d) {
        ExpectShown(d, chosen);
        d->close();
    })});
    EXPECT_TRUE(listing().isEmpty());
    EXPECT_TRUE(status().isEmpty());
}

// Catches a prefix that is not a name reaching the writer (or the stored
// choices), and a refusal that closes the dialog.
TEST_F(GameExportGui, RefusesAPrefixThatIsNotAName) {
    run({AnswerDialog("ExportForGame",
                      [](QWidget* d) {
                          Fill(d, Choices{0, 0, 0, true, "9lives", true, 0, 23});
                          QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
                      }),
         AnswerMessage("The prefix \"9lives\" is not a name: use letters, digits and _, not first a digit.", QMessageBox::Ok),
         // Still open after the message.
         AnswerDialog("ExportForGame", [](QWidget* d) {
             EXPECT_EQ(Control<QLineEdit>(d, "txtPrefix")->text(), "9lives");
             QTest::mouseClick(Control<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
         })});
    EXPECT_TRUE(listing().isEmpty());
    EXPECT_TRUE(Remembered().childGroups().indexOf("GameExport") < 0);
}

// Catches a header written over its own C file (a link to it), a C
// file left behind when its header cannot be written, an existing header
// replaced without asking, and a failure told in the status bar.
TEST_F(GameExportGui, WritesTheTwoFilesWholeOrNotAtAll) {
    const Choices withHeader{0, 0, 1, true, "", true, 0, 23};
    QFile c(path("same.c"));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write("int mine;");
    c.close();
    ASSERT_TRUE(QFile::link(path("same.c"), path("same.h")));
    const QString prompt = QStringLiteral("Do you want to replace this C file");
    run({choose(withHeader), save("same"), AnswerMessage(prompt, QMessageBox::Yes),
         AnswerMessage("Cannot export: the header " + path("same.h") + " and the C file are one file.", QMessageBox::Ok)});
    EXPECT_EQ(bytes("same.c"), "int mine;");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.h"));
    run({choose(withHeader), save("folder"),
         AnswerMessage("Cannot write " + path("folder.h") + ": Is a directory", QMessageBox::Ok)});
    EXPECT_EQ(bytes("folder.c"), "(missing)");

    QFile h(path("kept.h"));
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write("#define MINE 1");
    h.close();
    run({choose(withHeader), save("kept"),
         AnswerMessage("Do you want to replace the header file " + path("kept.h") + "?", QMessageBox::No)});
    EXPECT_EQ(bytes("kept.h"), "#define MINE 1");
    EXPECT_EQ(bytes("kept.c"), "(missing)");
    EXPECT_EQ(listing(), QStringList({"folder.h", "kept.h", "same.c", "same.h"}));
    EXPECT_TRUE(status().isEmpty());
}

// The document as a project: ExportProject's screens, metatiles and map over
// every table filled, its second screen current and changed since it was
// made current (so its cells are the name table's alone).
void StartExportProject(MainWindow& window, Project project) {
    FillEveryTable(project.set);
    EditorSession& session = window.session();
    session.StartProject(project);
    session.SelectScreen(1);
    session.set.NameTable[5][7] = 0x99;
    session.StartFreshHistory();
    window.syncViews();
}

// Catches a project exported as its current screen's graphics set, a
// project export that leaves out a screen, the metatiles or the map or takes
// a screen's cells from before its last edit, a choice not passed on, and
// the line range left enabled (or its reason untold) for a project.
TEST_F(GameExportGui, ExportsAProjectAsTavikCliExportsTheProjectFile) {
    StartExportProject(*window, test_support::ExportProject());
    const ExportCase cases[] = {
        {"C, ZX0, const, header, prefix", {0, 0, 2, true, "LV_", true, 0, 23}, "game.c", "export-c",
         {"--zx0", "--const", "--prefix", "LV_"}, "game.h"},
        {"C, RLE, no header", {0, 0, 1, false, "", false, 0, 23}, "plain.c", "export-c", {"--rle"}, {}},
        {"asm, z80asm, RLE", {1, 3, 1, true, "", true, 0, 23}, "game.asm", "export-asm", {"--rle", "--syntax", "z80asm"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        run({AnswerDialog("ExportForGame",
                          [&](QWidget* d) {
                              for (const char* name : {"spnStart", "spnEnd"}) {
                                  EXPECT_FALSE(Control<QSpinBox>(d, name)->isEnabled()) << name;
                                  EXPECT_EQ(Control<QSpinBox>(d, name)->toolTip(), "A project's screens are written whole.");
                              }
                              Fill(d, c.choices);
                              QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
                          }),
             save(QFileInfo(c.file).completeBaseName())});
        expectCliBytes(c);
        EXPECT_NE(bytes(c.file).find("MAP_WORLD"), std::string::npos);
    }
    EXPECT_EQ(listing(), QStringList({"game.asm", "game.c", "game.h", "plain.c"}));
    EXPECT_FALSE(window->session().state.Modified);
}

// Catches a refused project export that writes the C file, the header or
// an empty file anyway, or whose refusal is not told.
TEST_F(GameExportGui, RefusesAProjectWhoseNamesClashAndWritesNothing) {
    Project clash = test_support::ExportProject();
    clash.screens[1].name = "TITLE";
    StartExportProject(*window, clash);
    run({choose(Choices{0, 0, 0, true, "", true, 0, 23}), save("clash"),
         AnswerMessage("Cannot export: screen \"title\" and screen \"TITLE\" would both make the symbol SCREEN_TITLE in "
                       "an export",
                       QMessageBox::Ok)});
    EXPECT_TRUE(listing().isEmpty());
    EXPECT_TRUE(status().isEmpty());
}
