// The Fonts Set menu on a shown main window: the built-in fonts, More Font
// with its preview, and Save Pattern As Font with its name box, the dialogs
// and message boxes answered by a timer. Every file lives in a temporary
// folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "files/ChooserDialog.h"
#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const QString kFixture = QStringLiteral(TAVIK_FIXTURES "/fcv/small.fcv");
const QString kIllegalFcvFile = QStringLiteral("Illegal FCV file\n");

void Choose(MainWindow& window, const char* item) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Patterns, colours and screen unlike a new document's, so that any change
// shows; the screen shows characters 30..99.
void FillTables(MainWindow& window) {
    GraphicsSet& set = window.session().set;
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[n][r] = Byte(n * 8 + r) | 0x81;
            set.ColorTable[n][r] = Byte(n + r * 16 + 3);
        }
    for (auto& column : set.NameTable)
        for (int r = 0; r < kScreenRows; ++r) column[r] = Byte(30 + 3 * r);
    window.session().RefreshAll();
    window.syncViews();
}

ChooserDialog* Chooser(QWidget* dialog) {
    auto* chooser = qobject_cast<ChooserDialog*>(dialog);
    EXPECT_NE(chooser, nullptr);
    return chooser;
}

QListWidget* Files(QWidget* dialog) { return dialog->findChild<QListWidget*>(QStringLiteral("File1")); }
QString PreviewLabel(QWidget* dialog) { return dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
QImage PreviewPicture(QWidget* dialog) {
    return dialog->findChild<QWidget*>(QStringLiteral("Picture1"))->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events a widget receives: a picture changed behind the
// widget's back stays stale on screen until it is repainted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

ModalScript::Step CloseDialog(const char* name) {
    return AnswerDialog(name, [](QWidget* d) { d->close(); });
}

ModalScript::Step OpenFont(const QString& folder, const QString& name) {
    return AnswerDialog("OpenFCVFile", [=](QWidget* d) {
        Chooser(d)->setFolder(folder);
        DoubleClickItem(Files(d), name);
    });
}

ModalScript::Step SaveFontAs(const QString& folder, const QString& typed) {
    return AnswerDialog("SaveAsFCVFile", [=](QWidget* d) {
        Chooser(d)->setFolder(folder);
        auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// The name box, answered by typing into it and pressing Enter or Escape.
ModalScript::Step AnswerFontName(const QString& typed, bool cancel = false) {
    return AnswerDialog("FontName", [=](QWidget* d) {
        auto* box = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Font name");
        EXPECT_EQ(box->labelText(), "What is the name of title Font?");
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text().isEmpty());
        for (const QChar ch : typed) {
            // QTest knows keys for ASCII only; other characters come as text.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? QTest::asciiToKey(char(ch.unicode())) : Qt::Key_unknown,
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
        }
        EXPECT_EQ(field->text(), typed);
        QTest::keyClick(field, cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
}

class FontGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(kFixture, path("small.fcv")));
        writeBytes("zed.fcv", "FONT COLECOVISION : Zed\r\n5A : FF FF FF FF FF FF FF FF\r\n");
        writeBytes("lower.fcv", "font colecovision : lower\r\n41 : FF FF FF FF FF FF FF FF\r\n");
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string stdPath(const QString& name) const { return path(name).toStdString(); }
    void writeBytes(const QString& name, const QByteArray& content) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<MainWindow> filledWindow(bool modified) {
        auto window = ShowMainWindow();
        FillTables(*window);
        window->session().state.Modified = modified;
        return window;
    }
    // More Font on small.fcv, from an edited document.
    std::unique_ptr<MainWindow> windowWithFont() {
        auto window = filledWindow(true);
        ModalScript script({OpenFont(dir.path(), "small.fcv")});
        Choose(*window, "morefont");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(window->fontPath(), stdPath("small.fcv"));
        return window;
    }

    QTemporaryDir dir;
};

// The telling "A" of each font, row 0 first.
const CharacterRows kTellingA[kBuiltInFonts] = {
    {0x0E, 0x1E, 0x36, 0x66, 0xFE, 0xC6, 0xC6, 0x00}, {0x00, 0x00, 0x7C, 0xC6, 0xFE, 0xC6, 0xC6, 0x00},
    {0x0F, 0x3B, 0x73, 0x7F, 0x63, 0x03, 0xFF, 0x00}, {0x00, 0x7E, 0xC6, 0xC6, 0xC6, 0x7E, 0x00, 0x00},
    {0x7E, 0x66, 0x66, 0x7E, 0xE6, 0xE6, 0xE6, 0x00}, {0x7C, 0x06, 0xC6, 0xDE, 0xC6, 0xC6, 0xC6, 0x00},
};

// Catches an item wired to another font, a load that sets or clears
// Modified, touches other characters or colours, skips the redraw or the
// input guard.
TEST_F(FontGui, FontItemsLoadTheirFontAndKeepModified) {
    for (int item = 1; item <= kBuiltInFonts; ++item)
        for (const bool modified : {false, true}) {
            SCOPED_TRACE("font" + std::to_string(item) + (modified ? ", modified" : ", unmodified"));
            auto window = filledWindow(modified);
            window->session().state.MouseInputReady = true;  // as Timer1 leaves it
            GraphicsSet expected = window->session().set;
            LoadBuiltInFont(expected, item - 1);
            Choose(*window, ("font" + std::to_string(item)).c_str());
            EXPECT_FALSE(window->session().state.MouseInputReady);
            EXPECT_TRUE(window->timer1()->isActive());
            EXPECT_TRUE(window->session().set == expected);
            EXPECT_EQ(window->session().set.PatternTable[65], kTellingA[item - 1]);
            EXPECT_EQ(window->session().state.Modified, modified);
            ExpectViewsMatchTables(*window);
        }
}

TEST_F(FontGui, MoreFontPreviewsOnClickAndLoadsOnDoubleClick) {
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "unmodified");
        auto window = filledWindow(modified);
        window->session().state.MouseInputReady = true;  // as Timer1 leaves it
        GraphicsSet expected = window->session().set;
        ASSERT_TRUE(ReadFcvFile(stdPath("small.fcv"), expected).loaded);
        const QImage black = ToImage(Raster(kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground));
        const QImage small = ToImage(PreviewFcvFile(stdPath("small.fcv"))->picture);
        ASSERT_FALSE(small == black);

        ModalScript script({AnswerDialog("OpenFCVFile", [&](QWidget* d) {
            EXPECT_FALSE(window->session().state.MouseInputReady);  // held off while the dialog is open
            EXPECT_FALSE(window->timer1()->isActive());
            Chooser(d)->setFolder(dir.path());
            EXPECT_EQ(PreviewLabel(d), "Preview:");
            EXPECT_TRUE(PreviewPicture(d) == black);
            ClickItem(Files(d), "zed.fcv");  // only code 5A: nothing in the preview's ranges
            EXPECT_EQ(PreviewLabel(d), "Preview: Zed");
            EXPECT_TRUE(PreviewPicture(d) == black);
            PaintCounter paints(d->findChild<QWidget*>(QStringLiteral("Picture1")));
            ClickItem(Files(d), "small.fcv");
            EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 1000)) << "the preview is not repainted";
            EXPECT_EQ(PreviewLabel(d), "Preview: TITLE");
            EXPECT_TRUE(PreviewPicture(d) == small);
            ClickItem(Files(d), "lower.fcv");  // refused: the preview stays
            EXPECT_EQ(PreviewLabel(d), "Preview: TITLE");
            EXPECT_TRUE(PreviewPicture(d) == small);
            EXPECT_TRUE(window->session().set != expected);  // a click loads nothing
            DoubleClickItem(Files(d), "small.fcv");
        })});
        Choose(*window, "morefont");
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == expected);
        EXPECT_EQ(window->session().state.Modified, modified);
        EXPECT_EQ(window->fontPath(), stdPath("small.fcv"));
        EXPECT_EQ(window->sharedPaths().FcvPath, stdPath("small.fcv"));
        EXPECT_TRUE(window->timer1()->isActive());
        ExpectViewsMatchTables(*window);
    }
}

// Closing the dialog without a choice must not read the last font again:
// that would undo the edits made to its characters since.
TEST_F(FontGui, MoreFontRefusesAnIllegalFileAndClosingChangesNothing) {
    auto window = windowWithFont();
    window->session().set.PatternTable[65][3] ^= 0xFF;  // an edit to a character of the font
    const GraphicsSet edited = window->session().set;
    ModalScript script({
        OpenFont(dir.path(), "lower.fcv"),
        AnswerMessage(kIllegalFcvFile + path("lower.fcv") + " does not begin with \"FONT COLECOVISION\"", QMessageBox::Ok),
        CloseDialog("OpenFCVFile"),  // still open: close it by its close control
    });
    Choose(*window, "morefont");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == edited);
    EXPECT_TRUE(window->session().state.Modified);
    EXPECT_EQ(window->fontPath(), stdPath("small.fcv"));
    EXPECT_EQ(window->sharedPaths().FcvPath, stdPath("small.fcv"));
    EXPECT_TRUE(window->timer1()->isActive());
}

// A file that changes between its choice and its reading is reported and
// loads nothing.
TEST_F(FontGui, MoreFontReportsAFileRefusedWhenRead) {
    auto window = filledWindow(false);
    const GraphicsSet before = window->session().set;
    ModalScript script({
        AnswerDialog("OpenFCVFile",
                     [&](QWidget* d) {
                         Chooser(d)->setFolder(dir.path());
                         DoubleClickItem(Files(d), "small.fcv");
                         QFile::remove(path("small.fcv"));
                     }),
        AnswerMessage(kIllegalFcvFile + "Cannot read " + path("small.fcv") + ": No such file or directory", QMessageBox::Ok),
    });
    Choose(*window, "morefont");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == before);
    EXPECT_FALSE(window->session().state.Modified);
    ExpectViewsMatchTables(*window);
}

// A font file whose lines end in CR alone loads nothing: the editor says so
// in a Warning box and the tables, Modified and the undo history stay as they
// were; a header-only file loads nothing in silence. Catches the box missing
// or shown for the header alone, and CR-only lines read after all.
TEST_F(FontGui, MoreFontWarnsOfAFileThatLoadsNoCharacterLine) {
    writeBytes("old.fcv", "FONT COLECOVISION : OLD\r41 : FF FF FF FF FF FF FF FF\r5A : 81\r");
    writeBytes("header.fcv", "FONT COLECOVISION : EMPTY\r\n");
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "unmodified");
        auto window = filledWindow(modified);
        const GraphicsSet before = window->session().set;
        {
            ModalScript script({
                OpenFont(dir.path(), "old.fcv"),
                AnswerMessage(path("old.fcv") + ": no character line could be read (lines must end in LF or CR LF)",
                              QMessageBox::Ok),
            });
            Choose(*window, "morefont");
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(window->session().set == before);
        EXPECT_EQ(window->session().state.Modified, modified);
        EXPECT_FALSE(window->session().CanUndo());
        ExpectViewsMatchTables(*window);

        ModalScript silent({OpenFont(dir.path(), "header.fcv")});
        Choose(*window, "morefont");
        EXPECT_TRUE(silent.finished());
        EXPECT_TRUE(window->session().set == before);
        EXPECT_EQ(window->session().state.Modified, modified);
    }
}

// Catches the name box's answer written unruled (blank, Cancel, non-ASCII),
// a save that changes the tables or Modified, and a file not written whole.
TEST_F(FontGui, SavePatternAsFontWritesTheNamedFont) {
    const struct {
        const char* file;
        QString typed;
        bool cancel;
        std::string name;
    } cases[] = {
        {"title", "TITLE", false, "TITLE"},
        {"blank", "  ", false, "NONAME"},
        {"cancel", "typed then cancelled", true, "NONAME"},
        {"lead", " lead", false, " lead"},
        {"accent", QStringLiteral("Caf\u00E9"), false, "Caf?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const bool modified : {false, true}) {
            const QString name = QString::fromLatin1(c.file) + (modified ? "-m" : "");
            auto window = filledWindow(modified);
            const GraphicsSet before = window->session().set;
            ModalScript script({SaveFontAs(dir.path(), name), AnswerFontName(c.typed, c.cancel)});
            Choose(*window, "savefont");
            EXPECT_TRUE(script.finished());
            const QString written = path(name + ".fcv");
            EXPECT_EQ(bytes(name + ".fcv").toStdString(), FcvFileBytes(before, c.name));
            EXPECT_TRUE(window->session().set == before);
            EXPECT_EQ(window->session().state.Modified, modified);
            EXPECT_EQ(window->fontPath(), written.toStdString());
            EXPECT_EQ(window->sharedPaths().FcvPath, written.toStdString());
        }
    }
}

TEST_F(FontGui, ControlCharactersInTheNameAreAskedForAgain) {
    auto window = filledWindow(false);
    ModalScript script({
        SaveFontAs(dir.path(), "font"),
        AnswerDialog("FontName",
                     [](QWidget* d) {
                         auto* box = qobject_cast<QInputDialog*>(d);
                         ASSERT_NE(box, nullptr);
                         box->setTextValue(QStringLiteral("a\tb"));  // as pasted: Tab itself moves the focus
                         box->accept();
                     }),
        AnswerMessage("A font name cannot contain control characters", QMessageBox::Ok),
        AnswerFontName("ok"),
    });
    Choose(*window, "savefont");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(bytes("font.fcv").startsWith("FONT COLECOVISION : ok\r\n"));
}

// The font path: after a save its ".fcv" is cut off before the save dialog
// opens (which still starts in its folder); a save or open closed without a
// choice writes and reads nothing.
TEST_F(FontGui, FontPathRulesOfBothCommands) {
    auto window = windowWithFont();
    window->session().set.PatternTable[65][3] ^= 0xFF;
    const GraphicsSet edited = window->session().set;
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));

    {
        ModalScript save({SaveFontAs(dir.path() + "/other", "Saved.FCV"), AnswerFontName("x")});
        Choose(*window, "savefont");
        EXPECT_TRUE(save.finished());
        EXPECT_EQ(window->fontPath(), stdPath("other/Saved.FCV"));
    }
    {
        QString startFolder;
        ModalScript abandoned({AnswerDialog("SaveAsFCVFile", [&](QWidget* d) {
            EXPECT_EQ(window->sharedPaths().FcvPath, stdPath("other/Saved"));
            startFolder = Chooser(d)->folder();
            d->close();
        })});
        Choose(*window, "savefont");
        EXPECT_TRUE(abandoned.finished());
        EXPECT_EQ(startFolder, path("other"));
        EXPECT_EQ(window->fontPath(), stdPath("other/Saved"));
        EXPECT_EQ(window->sharedPaths().FcvPath, stdPath("other/Saved"));
        EXPECT_EQ(QDir(path("other")).entryList(QDir::Files), QStringList({"Saved.FCV"}));
    }
    {
        ModalScript closed({AnswerDialog("OpenFCVFile", [&](QWidget* d) {
            EXPECT_EQ(Chooser(d)->folder(), path("other"));
            d->close();
        })});
        Choose(*window, "morefont");
        EXPECT_TRUE(closed.finished());
        EXPECT_TRUE(window->session().set == edited);
        EXPECT_EQ(window->fontPath(), stdPath("other/Saved"));
    }
}

TEST_F(FontGui, SavePatternAsFontReportsAFailedWrite) {
    auto window = windowWithFont();
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.fcv"));  // a folder: no replace prompt, and the write fails
    const GraphicsSet before = window->session().set;
    ModalScript script({
        SaveFontAs(dir.path(), "taken"),
        AnswerFontName("x"),
        AnswerMessage("Cannot write " + path("taken.fcv") + ": Is a directory", QMessageBox::Ok),
    });
    Choose(*window, "savefont");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == before);
    EXPECT_TRUE(window->session().state.Modified);
    EXPECT_EQ(window->fontPath(), stdPath("small.fcv"));  // as before the command
    EXPECT_EQ(window->sharedPaths().FcvPath, stdPath("small.fcv"));
    EXPECT_TRUE(QFileInfo(path("taken.fcv")).isDir());
}

}  // namespace
