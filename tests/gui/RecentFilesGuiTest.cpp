// File > Open Recent on a shown main window: what the list holds after each
// way a graphics file is opened or saved, in which order, how many, across a
// restart, and what choosing an entry does. Every file lives in a temporary
// folder, the settings in the test's own configuration folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "files/ChooserDialog.h"
#include "files/DatFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");

GraphicsSet SetNumbered(int n) {
    GraphicsSet set = NewGraphicsSet();
    set.PatternTable[65][0] = Byte(n);
    set.NameTable[3][4] = Byte(n + 1);
    return set;
}

// The entries of the submenu as paths, most recent first.
QStringList Entries(MainWindow& window) {
    QStringList paths;
    auto* menu = window.findChild<QMenu*>(QStringLiteral("OuvrirRecent"));
    EXPECT_NE(menu, nullptr);
    if (!menu) return paths;
    for (QAction* item : menu->actions())
        if (item->isEnabled()) paths << item->data().toString();
    return paths;
}

QAction* Entry(MainWindow& window, int number) {
    auto* menu = window.findChild<QMenu*>(QStringLiteral("OuvrirRecent"));
    for (QAction* item : menu->actions())
        if (item->objectName() == QStringLiteral("OuvrirRecent%1").arg(number)) return item;
    ADD_FAILURE() << "no entry " << number;
    return nullptr;
}

class RecentFilesGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeSet(const QString& name, const GraphicsSet& set) {
        std::string error;
        ASSERT_TRUE(WriteDatFile(path(name).toStdString(), set, &error)) << error;
    }
    void open(MainWindow& window, const QString& name) {
        ModalScript script({AnswerDialog("OpenDATFile", [this, name](QWidget* d) {
            qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
            DoubleClickItem(d->findChild<QListWidget*>("File1"), name);
        })});
        Trigger(window, "Ouvrir");
        EXPECT_TRUE(script.finished()) << name.toStdString();
    }
    void saveAs(MainWindow& window, const QString& name) {
        ModalScript script({AnswerDialog("SaveAsDATFile", [this, name](QWidget* d) {
            qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
            auto* box = d->findChild<QLineEdit*>("Text1");
            QTest::keyClicks(box, name);
            QTest::keyClick(box, Qt::Key_Return);
        })});
        Trigger(window, "SauverSous");
        EXPECT_TRUE(script.finished()) << name.toStdString();
    }

    QTemporaryDir dir;
};

}  // namespace

// A command that does not add its file, an entry kept twice (a file named by
// a link or saved again), a wrong order, a list that grows past 8 or is
// forgotten at a restart goes red.
TEST_F(RecentFilesGui, ListsTheLastEightFilesOpenedOrSavedAcrossARestart) {
    for (const char* name : {"a.dat", "b.dat", "d.dat", "e.dat", "f.dat", "g.dat", "h.dat", "i.dat", "j.dat"})
        writeSet(QString::fromLatin1(name), SetNumbered(name[0]));
    ASSERT_TRUE(QFile::link(path("a.dat"), path("link.dat")));
    {
        auto window = ShowMainWindow(path("a.dat"));  // the command-line file
        EXPECT_EQ(Entries(*window), QStringList({path("a.dat")}));
        open(*window, "b.dat");
        saveAs(*window, "c");
        EXPECT_EQ(Entries(*window), QStringList({path("c.dat"), path("b.dat"), path("a.dat")}));
        open(*window, "b.dat");  // again: moves up, not doubled
        open(*window, "link.dat");  // a.dat by another name
        EXPECT_EQ(Entries(*window), QStringList({path("a.dat"), path("b.dat"), path("c.dat")}));
        {  // Another window opens c.dat; a Save of this one's a.dat puts it first again.
            auto other = ShowMainWindow();
            open(*other, "c.dat");
        }
        window->session().state.Modified = true;
        Trigger(*window, "Sauver");
        EXPECT_EQ(Entries(*window), QStringList({path("a.dat"), path("c.dat"), path("b.dat")}));
        for (const char* name : {"d.dat", "e.dat", "f.dat", "g.dat", "h.dat", "i.dat", "j.dat"}) open(*window, QString::fromLatin1(name));
        window->close();
    }
    auto restarted = ShowMainWindow();
    const QStringList expected{path("j.dat"), path("i.dat"), path("h.dat"), path("g.dat"),
                               path("f.dat"), path("e.dat"), path("d.dat"), path("a.dat")};
    EXPECT_EQ(Entries(*restarted), expected);
    // Numbered for the keyboard, most recent first.
    EXPECT_EQ(Entry(*restarted, 1)->text(), "&1 " + path("j.dat"));
    EXPECT_EQ(Entry(*restarted, 8)->text(), "&8 " + path("a.dat"));
}

// An entry that opens another file, skips the save question or the guard,
// or leaves a vanished file in the list, goes red.
TEST_F(RecentFilesGui, AnEntryOpensAsOpenDoesAndAVanishedOneLeaves) {
    writeSet("a.dat", SetNumbered(1));
    writeSet("b.dat", SetNumbered(2));
    auto window = ShowMainWindow();
    EXPECT_TRUE(Entries(*window).isEmpty());
    auto* none = window->findChild<QAction*>(QStringLiteral("OuvrirRecentVide"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());
    open(*window, "a.dat");
    open(*window, "b.dat");
    WaitForMouseInput(*window);
    window->session().state.Modified = true;

    {  // Cancel at the save question: nothing changes.
        ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::Cancel)});
        Entry(*window, 2)->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == SetNumbered(2));
        EXPECT_EQ(window->documentPath(), path("b.dat"));
    }
    {
        ModalScript script({[&](QWidget* modal) {
            EXPECT_FALSE(window->session().state.MouseInputReady);  // held off while the question is open
            EXPECT_FALSE(window->timer1()->isActive());
            AnswerMessage(kSaveBeforeClosing, QMessageBox::No)(modal);
        }});
        Entry(*window, 2)->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == SetNumbered(1));
        EXPECT_FALSE(window->session().state.Modified);
        EXPECT_EQ(window->documentPath(), path("a.dat"));
        EXPECT_EQ(window->sharedPaths().DatPath, path("a.dat").toStdString());
        EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("a.dat"));
        EXPECT_EQ(Entries(*window), QStringList({path("a.dat"), path("b.dat")}));
        EXPECT_TRUE(window->timer1()->isActive());
        ExpectViewsMatchTables(*window);
    }
    {  // A file that is no longer a graphics file: Open's refusal, the document kept.
        QFile file(path("b.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a graphics file\r\n");
        file.close();
        ModalScript script({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().startsWith("Illegal DAT file\n" + path("b.dat"))) << box->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        }});
        Entry(*window, 2)->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == SetNumbered(1));
        EXPECT_EQ(window->documentPath(), path("a.dat"));
        EXPECT_EQ(window->sharedPaths().DatPath, path("a.dat").toStdString());
    }
    {  // Gone: said so before any save question, dropped, the document kept.
        ASSERT_TRUE(QFile::remove(path("b.dat")));
        window->session().state.Modified = true;
        ModalScript script({AnswerMessage(path("b.dat") + " was not found", QMessageBox::Ok)});
        Entry(*window, 2)->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == SetNumbered(1));
        EXPECT_TRUE(window->session().state.Modified);
        EXPECT_EQ(Entries(*window), QStringList({path("a.dat")}));
    }
    window->session().state.Modified = false;
    auto restarted = ShowMainWindow();
    EXPECT_EQ(Entries(*restarted), QStringList({path("a.dat")}));
}
