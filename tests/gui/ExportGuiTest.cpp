// The export dialogs on their own (layout, "More options ->", the coupled
// range bars, the extension rule) and the two export commands of the File
// menu on a shown main window, answered by a timer. Every file lives in a
// temporary folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportDialogs.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

void TypeAndPressEnter(QWidget* dialog, const QString& text) {
    auto* box = Control<QLineEdit>(dialog, "Text1");
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void PressKey(QWidget* widget, Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(widget, key);
}

class ExportGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string stored(const char* name) const { return path(QString::fromLatin1(name)).toStdString(); }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList listing() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }

    QTemporaryDir dir;
};

// Catches a control out of its place, a chooser layout left at the save
// dialogs' positions, an RLE box restored from the stored flag, and range
// controls in sight before "More options ->".
TEST_F(ExportGui, Export2CLayout) {
    SharedPaths paths;
    paths.CPath = stored("x.c");
    paths.RleFlag = true;
    Export2CDialog dialog(paths);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "Export2C");
    EXPECT_EQ(dialog.windowTitle(), "Export to C file");
    EXPECT_EQ(dialog.size(), QSize(427, 387));
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.folder(), dir.path());
    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } controls[] = {
        {"Drive1", {8, 8, 161, 21}, {}},
        {"Dir1", {176, 8, 241, 276}, {}},
        {"File1", {8, 32, 161, 253}, {}},
        {"RLE", {16, 296, 401, 17}, "Using RLE compression for the screen and pattern tables"},
        {"Label1", {8, 328, 57, 17}, "Name :"},
        {"Text1", {72, 328, 265, 21}, {}},
        {"cmd_submit", {344, 328, 73, 21}, "Export"},
        {"cmd_moreoptions", {328, 360, 89, 25}, "More options ->"},
        {"Label2", {16, 392, 145, 17}, "Screen lines encoding range"},
        {"Label3", {16, 416, 33, 17}, "Start :"},
        {"HScroll1", {56, 416, 353, 17}, {}},
        {"l_HScroll1", {200, 440, 33, 17}, "0"},
        {"Label4", {16, 464, 33, 17}, "End :"},
        {"HScroll2", {56, 464, 353, 17}, {}},
        {"l_HScroll2", {200, 488, 33, 17}, "23"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control(&dialog, c.name);
        ASSERT_NE(control, nullptr);
        // Where the font is wider than the designed one, captions run on to
        // the right of their place, and "More options ->" grows to the left
        // of its right edge; nothing else moves.
        if (control == Control(&dialog, "cmd_moreoptions")) {
            EXPECT_EQ(control->geometry().right(), c.geometry.right());
            EXPECT_EQ(control->y(), c.geometry.y());
            EXPECT_GE(control->width(), c.geometry.width());
        } else if (qobject_cast<QLabel*>(control) && !control->objectName().startsWith("l_")) {
            EXPECT_EQ(control->pos(), c.geometry.topLeft());
            EXPECT_GE(control->width(), c.geometry.width());
        } else {
            EXPECT_EQ(control->pos(), c.geometry.topLeft());
            EXPECT_EQ(control->width(), c.geometry.width());
        }
        EXPECT_EQ(control->height(), c.geometry.height());
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(dialog.rect().intersects(control->geometry()), c.geometry.top() < 387);
    }
    EXPECT_FALSE(Control<QCheckBox>(&dialog, "RLE")->isChecked());
    EXPECT_TRUE(Control<QLabel>(&dialog, "Label1")->font().bold());
    for (const char* name : {"l_HScroll1", "l_HScroll2"}) {
        auto* label = Control<QLabel>(&dialog, name);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter) << name;
        EXPECT_EQ(label->font().pixelSize(), 13) << name;  // 9.75 points at 96 dpi
    }
    for (const char* name : {"HScroll1", "HScroll2"}) {
        auto* bar = Control<QScrollBar>(&dialog, name);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 23);
        EXPECT_EQ(bar->singleStep(), 1);
    }
    EXPECT_EQ(Control<QScrollBar>(&dialog, "HScroll1")->value(), 0);
    EXPECT_EQ(Control<QScrollBar>(&dialog, "HScroll2")->value(), 23);
    auto* submit = Control<QPushButton>(&dialog, "cmd_submit");
    EXPECT_FALSE(submit->isDefault() || submit->autoDefault());
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);  // no Cancel button
}

// Catches the button left enabled, a height that misses the range controls
// or ignores the window frame, and a second press that grows the window again.
TEST_F(ExportGui, MoreOptionsShowsTheRangeOnce) {
    SharedPaths paths;
    Export2CDialog dialog(paths);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* more = Control<QPushButton>(&dialog, "cmd_moreoptions");
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(dialog.frameGeometry().height(), Export2CDialog::kMoreOptionsOuterHeight);
    EXPECT_EQ(dialog.width(), 427);
    for (const char* name : {"Label2", "HScroll1", "l_HScroll1", "HScroll2", "l_HScroll2"})
        EXPECT_TRUE(dialog.rect().contains(Control(&dialog, name)->geometry())) << name;
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(dialog.frameGeometry().height(), Export2CDialog::kMoreOptionsOuterHeight);
}

// The bars driven by keys and by their arrows: catches a coupling that runs
// one way only, moves the wrong bar, or leaves a label behind its bar, and
// the stored range not shown at opening.
TEST_F(ExportGui, RangeBarsKeepStartNotAfterEnd) {
    SharedPaths paths;
    paths.StartLine = 0;
    paths.EndLine = 10;
    Export2CDialog dialog(paths);
    dialog.show();
    QTest::mouseClick(Control<QPushButton>(&dialog, "cmd_moreoptions"), Qt::LeftButton);
    auto* start = Control<QScrollBar>(&dialog, "HScroll1");
    auto* end = Control<QScrollBar>(&dialog, "HScroll2");
    auto* startText = Control<QLabel>(&dialog, "l_HScroll1");
    auto* endText = Control<QLabel>(&dialog, "l_HScroll2");
    EXPECT_EQ(end->value(), 10);
    EXPECT_EQ(startText->text(), "0");
    EXPECT_EQ(endText->text(), " 10");  // moved from 23 at opening

    PressKey(start, Qt::Key_Right, 20);
    EXPECT_EQ(start->value(), 20);
    EXPECT_EQ(end->value(), 20);
    EXPECT_EQ(startText->text(), " 20");
    EXPECT_EQ(endText->text(), " 20");

    PressKey(end, Qt::Key_Left, 15);
    EXPECT_EQ(end->value(), 5);
    EXPECT_EQ(start->value(), 5);
    EXPECT_EQ(startText->text(), " 5");
    EXPECT_EQ(endText->text(), " 5");

    // A click on a bar's right arrow moves it one line.
    QTest::mouseClick(end, Qt::LeftButton, Qt::NoModifier, QPoint(end->width() - 4, end->height() / 2));
    EXPECT_EQ(end->value(), 6);
    EXPECT_EQ(start->value(), 5);
    QTest::mouseClick(start, Qt::LeftButton, Qt::NoModifier, QPoint(4, start->height() / 2));  // left arrow
    EXPECT_EQ(start->value(), 4);
    EXPECT_EQ(startText->text(), " 4");
    EXPECT_EQ(endText->text(), " 6");

    // Opened again: the stored values, shown as moved values.
    paths.StartLine = 4;
    paths.EndLine = 9;
    Export2CDialog again(paths);
    EXPECT_EQ(Control<QScrollBar>(&again, "HScroll1")->value(), 4);
    EXPECT_EQ(Control<QScrollBar>(&again, "HScroll2")->value(), 9);
    EXPECT_EQ(Control<QLabel>(&again, "l_HScroll1")->text(), " 4");
    EXPECT_EQ(Control<QLabel>(&again, "l_HScroll2")->text(), " 9");
}

// Confirmation stores the path and the options the dialog shows; its close
// control stores nothing, however much was changed before.
TEST_F(ExportGui, Export2CStoresItsOptionsOnlyWhenConfirmed) {
    const auto changeEverything = [](QWidget* d) {
        QTest::mouseClick(Control<QPushButton>(d, "cmd_moreoptions"), Qt::LeftButton);
        auto* rle = Control<QCheckBox>(d, "RLE");
        QTest::mouseClick(rle, Qt::LeftButton, Qt::NoModifier, QPoint(6, rle->height() / 2));
        EXPECT_TRUE(rle->isChecked());
        PressKey(Control<QScrollBar>(d, "HScroll1"), Qt::Key_Right, 3);
        PressKey(Control<QScrollBar>(d, "HScroll2"), Qt::Key_Left, 16);
    };
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "closed");
        SharedPaths paths;
        paths.CPath = stored("old.c");
        const SharedPaths before = paths;
        ModalScript script({AnswerDialog("Export2C", [&](QWidget* d) {
            changeEverything(d);
            if (confirm)
                TypeAndPressEnter(d, "level");
            else
                d->close();
        })});
        EXPECT_EQ(Export2C(nullptr, paths), confirm);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(paths.CPath, confirm ? stored("level.c") : before.CPath);
        EXPECT_EQ(paths.RleFlag, confirm);
        EXPECT_EQ(paths.StartLine, confirm ? 3 : 0);
        EXPECT_EQ(paths.EndLine, confirm ? 7 : 23);
        EXPECT_EQ(paths.AsmPath, before.AsmPath);
        EXPECT_TRUE(listing().isEmpty());  // the dialog writes nothing
    }
}

// Catches an extension rule taken from another dialog, a replace prompt with
// the wrong text, and the ASM dialog at the C dialog's positions.
TEST_F(ExportGui, ExportChoosersNameTheirFiles) {
    {
        ChooserDialog dialog(Export2AsmOptions(), stored("x.asm"));
        dialog.show();
        EXPECT_EQ(dialog.objectName(), "Export2ASM");
        EXPECT_EQ(dialog.windowTitle(), "Export to ASM file");
        EXPECT_EQ(dialog.size(), QSize(441, 316));
        EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(Control(&dialog, "Drive1")->geometry(), QRect(16, 8, 161, 21));
        EXPECT_EQ(Control(&dialog, "Dir1")->geometry(), QRect(184, 8, 241, 276));
        EXPECT_EQ(Control(&dialog, "File1")->geometry(), QRect(16, 32, 161, 253));
        EXPECT_EQ(Control(&dialog, "Label1")->geometry(), QRect(16, 288, 57, 17));
        EXPECT_EQ(Control(&dialog, "Text1")->geometry(), QRect(80, 288, 265, 21));
        EXPECT_EQ(Control(&dialog, "cmd_submit")->geometry(), QRect(352, 288, 73, 21));
        EXPECT_EQ(Control<QPushButton>(&dialog, "cmd_submit")->text(), "Export");
    }
    writeFile("game.c", "int x;");
    writeFile("notes.txt", "x");
    writeFile("LEVEL.ASM", "");
    const struct {
        bool (*run)(QWidget*, SharedPaths&);
        std::string SharedPaths::*value;
        const char* dialog;
        QString typed, chosen;
        QStringList files;  // what the file list shows
        QString prompt;     // for an existing non-empty file
    } cases[] = {
        {&Export2C, &SharedPaths::CPath, "Export2C", "game", "game.c", {"game.c"}, "Do you want to replace this C file"},
        {&Export2C, &SharedPaths::CPath, "Export2C", "new.C", "new.C", {"game.c"}, {}},
        {&Export2C, &SharedPaths::CPath, "Export2C", "game.asm", "game.asm.c", {"game.c"}, {}},
        {&Export2ASM, &SharedPaths::AsmPath, "Export2ASM", "game", "game.asm", {"LEVEL.ASM"}, {}},
        {&Export2ASM, &SharedPaths::AsmPath, "Export2ASM", "GAME.ASM", "GAME.ASM", {"LEVEL.ASM"}, {}},
        {&Export2ASM, &SharedPaths::AsmPath, "Export2ASM", "game.c", "game.c.asm", {"LEVEL.ASM"}, {}},
        {&Export2ASM, &SharedPaths::AsmPath, "Export2ASM", "LEVEL.ASM", "LEVEL.ASM", {"LEVEL.ASM"}, {}},  // empty: no prompt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SharedPaths paths;
        paths.*c.value = stored("start");
        std::vector<ModalScript::Step> steps = {AnswerDialog(c.dialog, [&](QWidget* d) {
            auto* files = Control<QListWidget>(d, "File1");
            QStringList shown;
            for (int i = 0; i < files->count(); ++i) shown << files->item(i)->text();
            EXPECT_EQ(shown, c.files);
            TypeAndPressEnter(d, c.typed);
            EXPECT_EQ(Control<QLineEdit>(d, "Text1")->text(), c.chosen);
        })};
        if (!c.prompt.isEmpty()) {
            steps.push_back(AnswerMessage(c.prompt, QMessageBox::No));
            steps.push_back(AnswerDialog(c.dialog, [](QWidget* d) { QTest::mouseClick(Control<QPushButton>(d, "cmd_submit"), Qt::LeftButton); }));
            steps.push_back(AnswerMessage(c.prompt, QMessageBox::Yes));
        }
        ModalScript script(steps);
        EXPECT_TRUE(c.run(nullptr, paths));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(paths.*c.value, path(c.chosen).toStdString());
    }
    EXPECT_EQ(bytes("game.c"), "int x;");
}

// The File menu's commands on a shown main window.
class ExportCommandGui : public ExportGui {
protected:
    void SetUp() override {
        ExportGui::SetUp();
        window = ShowMainWindow();
        FillEveryTable(window->session().set);
    }
    void TearDown() override { window.reset(); }

    void choose(const char* item) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    std::string cText(bool rle, int start, int end) const {
        RleBuffers buffers;
        return CSourceText(window->session().set, {.encoding = rle ? TableEncoding::Rle : TableEncoding::Plain, .startLine = start, .endLine = end}, buffers);
    }
    std::string asmText() const { return AsmSourceText(window->session().set); }

    std::unique_ptr<MainWindow> window;
};

// Catches a command that writes without a confirmed dialog (an earlier path
// used again), one that compares paths and so refuses to write the same file
// twice, options not passed on, and an export that marks the set modified.
TEST_F(ExportCommandGui, ExportsWriteTheSetOnlyOnConfirmation) {
    const auto confirmC = [](const QString& folder, const QString& name) {
        return AnswerDialog("Export2C", [=](QWidget* d) {
            qobject_cast<ChooserDialog*>(d)->setFolder(folder);
            QTest::mouseClick(Control<QPushButton>(d, "cmd_moreoptions"), Qt::LeftButton);
            auto* rle = Control<QCheckBox>(d, "RLE");
            QTest::mouseClick(rle, Qt::LeftButton, Qt::NoModifier, QPoint(6, rle->height() / 2));
            // From the ends, whatever the last export stored: lines 2..20.
            QTest::keyClick(Control<QScrollBar>(d, "HScroll1"), Qt::Key_Home);
            PressKey(Control<QScrollBar>(d, "HScroll1"), Qt::Key_Right, 2);
            QTest::keyClick(Control<QScrollBar>(d, "HScroll2"), Qt::Key_End);
            PressKey(Control<QScrollBar>(d, "HScroll2"), Qt::Key_Left, 3);
            TypeAndPressEnter(d, name);
        });
    };
    const auto confirmAsm = [](const QString& folder, const QString& name) {
        return AnswerDialog("Export2ASM", [=](QWidget* d) {
            qobject_cast<ChooserDialog*>(d)->setFolder(folder);
            TypeAndPressEnter(d, name);
        });
    };
    const struct {
        const char* item;
        const char* dialog;
        QString file;
        std::function<ModalScript::Step(const QString&, const QString&)> confirm;
        QString prompt;
        std::function<std::string()> expected;
        QString written;
    } cases[] = {
        {"ExporterC", "Export2C", "game.c", confirmC, "Do you want to replace this C file", [&] { return cText(true, 2, 20); },
         "C file written: " + path("game.c")},
        {"ExporterASM", "Export2ASM", "game.asm", confirmAsm, "Do you want to replace this ASM file", [&] { return asmText(); },
         "ASM file written: " + path("game.asm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        {
            ModalScript script({c.confirm(dir.path(), "game")});
            choose(c.item);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(bytes(c.file).toStdString() == c.expected());
            EXPECT_EQ(window->statusBar()->currentMessage(), c.written);
            window->statusBar()->clearMessage();
        }
        {
            // The same file again, after a change: written again.
            window->session().set.PatternTable[1][1] ^= 0xFF;
            ModalScript script({c.confirm(dir.path(), c.file), AnswerMessage(c.prompt, QMessageBox::Yes)});
            choose(c.item);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(bytes(c.file).toStdString() == c.expected());
            EXPECT_EQ(window->statusBar()->currentMessage(), c.written);
            window->statusBar()->clearMessage();
        }
        {
            // Closed: nothing written, although a path is stored.
            const QByteArray before = bytes(c.file);
            window->session().set.PatternTable[2][2] ^= 0xFF;
            ModalScript script({AnswerDialog(c.dialog, [](QWidget* d) { d->close(); })});
            choose(c.item);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(bytes(c.file), before);
            EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
        }
    }
    EXPECT_EQ(listing(), QStringList({"game.asm", "game.c"}));
    EXPECT_FALSE(window->session().state.Modified);
    EXPECT_EQ(window->windowTitle(), "TAVIK");
}

// A file that cannot be written (here a folder of the chosen name) is
// reported, and nothing is left beside it.
TEST_F(ExportCommandGui, FailedWriteIsReported) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("game.c"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("game.asm"));
    for (const auto& [item, dialog, name] : {std::tuple{"ExporterC", "Export2C", "game.c"}, {"ExporterASM", "Export2ASM", "game.asm"}}) {
        SCOPED_TRACE(item);
        const QString target = path(QString::fromLatin1(name));
        ModalScript script({
            AnswerDialog(dialog,
                         [&, name = name](QWidget* d) {
                             qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
                             TypeAndPressEnter(d, QString::fromLatin1(name));
                         }),
            AnswerMessage("Cannot write " + target + ": Is a directory", QMessageBox::Ok),
        });
        choose(item);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(QDir(target).isEmpty());
        EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    }
    EXPECT_EQ(listing(), QStringList({"game.asm", "game.c"}));
}

}  // namespace
