// Import Image in the File menu on a shown main window: the chooser, the
// tables replaced and the sprites kept, Modified, one undo step, the scale
// question and the merge report. Every file lives in a temporary folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>

#include <random>
#include <set>

#include "../common/PictureFixtures.h"
#include "files/ProjectFile.h"
#include "picture/PictureImport.h"
#include "view/RasterImage.h"
#include "view/Render.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// A message box whose text starts with prefix, answered OK.
ModalScript::Step AnswerMessageStarting(QString prefix) {
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->objectName().toStdString();
        EXPECT_TRUE(box->text().startsWith(prefix)) << box->text().toStdString();
        EXPECT_EQ(box->windowTitle(), "Warning");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    };
}

Raster Screen(const GraphicsSet& set) {
    Raster raster(256, 192, 0);
    DrawScreen(raster, Palette(), set);
    return raster;
}

class ImportGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        window = ShowMainWindow();
        GraphicsSet& set = window->session().set;
        for (int s = 0; s < kSprites; ++s) set.SpritePatternTable[std::size_t(s)].fill(Byte(s * 3));
        set.SpriteColorTable.fill(9);
        window->sharedPaths().DatPath = path("doc.dat").toStdString();
        window->sharedPaths().PngPath = path("start.png").toStdString();
        window->syncViews();
    }
    void TearDown() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void runImport(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        auto* action = window->findChild<QAction*>(QStringLiteral("ImporterImage"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
        QTest::qWait(50);
    }
    ModalScript::Step choose(const char* name) {
        return AnswerDialog("ImportImageFile", [name](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Import Image");
            DoubleClickItem(Control<QListWidget>(d, "File1"), QString::fromLatin1(name));
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// 40 random characters over the whole screen, drawn from the window's set.
Raster RandomPicture(const GraphicsSet& base) {
    std::mt19937 random(5);
    GraphicsSet source = base;
    for (int n = 0; n < 40; ++n)
        for (int y = 0; y < 8; ++y) {
            source.PatternTable[std::size_t(n)][std::size_t(y)] = Byte(random());
            source.ColorTable[std::size_t(n)][std::size_t(y)] = Byte(random());
        }
    for (auto& column : source.NameTable)
        for (Byte& name : column) name = Byte(random() % 40);
    return Screen(source);
}

// Catches a wrong item, a file that is not PNG chosen anyway, the sprites
// overwritten, Modified or the document path lost, and an import that takes
// more than one undo step or whose undo clears Modified.
TEST_F(ImportGui, ImportsAsOneUndoStep) {
    const Raster picture = RandomPicture(window->session().set);
    ASSERT_TRUE(WrapRaster(picture).save(path("picture.png")));
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();

    const GraphicsSet before = window->session().set;
    ASSERT_FALSE(window->session().state.Modified);
    runImport({choose("notes.png"), AnswerMessageStarting("Illegal picture file\n"), choose("picture.png")});

    const GraphicsSet& set = window->session().set;
    EXPECT_TRUE(Screen(set) == picture);
    EXPECT_EQ(set.SpritePatternTable, before.SpritePatternTable);
    EXPECT_EQ(set.SpriteColorTable, before.SpriteColorTable);
    EXPECT_TRUE(window->session().state.Modified);
    EXPECT_EQ(window->sharedPaths().DatPath, path("doc.dat").toStdString());
    EXPECT_EQ(window->sharedPaths().PngPath, path("picture.png").toStdString());
    ExpectViewsMatchTables(*window);

    window->findChild<QAction*>(QStringLiteral("Annuler"))->trigger();
    EXPECT_EQ(window->session().set, before);
    EXPECT_TRUE(window->session().state.Modified);
    ExpectViewsMatchTables(*window);
    window->findChild<QAction*>(QStringLiteral("Retablir"))->trigger();
    EXPECT_TRUE(Screen(window->session().set) == picture);
}

// A picture larger than the screen asks first: Yes imports it scaled down,
// No changes nothing. More distinct cells than characters are reported.
TEST_F(ImportGui, ScaleQuestionAndMergeReport) {
    QImage large(512, 384, QImage::Format_RGB32);
    large.fill(Qt::white);
    for (int y = 192; y < 384; ++y)
        for (int x = 0; x < 512; ++x) large.setPixel(x, y, qRgb(252, 85, 84));
    ASSERT_TRUE(large.save(path("large.png")));
    const QString question = QStringLiteral("The picture is 512 x 384 pixels. Scale it down to fit the screen?");

    const GraphicsSet before = window->session().set;
    runImport({choose("large.png"), AnswerMessage(question, QMessageBox::No)});
    EXPECT_EQ(window->session().set, before);
    EXPECT_FALSE(window->session().state.Modified);

    runImport({choose("large.png"), AnswerMessage(question, QMessageBox::Yes)});
    const GraphicsSet& set = window->session().set;
    EXPECT_TRUE(window->session().state.Modified);
    EXPECT_EQ(set.ColorTable[set.NameTable[31][11]][7], 0xFF);  // white down to row 95
    EXPECT_EQ(set.ColorTable[set.NameTable[0][12]][0], 0x88);   // red from row 96
    ExpectViewsMatchTables(*window);

    QImage noise(256, 192, QImage::Format_RGB32);
    std::mt19937 random(8);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) noise.setPixel(x, y, QRgb(random()) | 0xFF000000u);
    ASSERT_TRUE(noise.save(path("noise.png")));
    runImport({choose("noise.png"), AnswerMessageStarting("The picture has 768 distinct cells: 512 of them were merged")});
}

// Catches a chooser that lists PNG files alone and an editor that reads PNG
// alone: the same picture as BMP, GIF and JPEG (one JPEG keeps) is listed
// and imports to the tables its PNG gives; a file of no picture format is
// not listed.
TEST_F(ImportGui, ReadsEveryPictureFormatQtReads) {
    const Raster picture = Screen(test_support::BlocksSet(4, {1, 14, 15}));
    const QImage image = WrapRaster(picture);
    ASSERT_TRUE(image.save(path("pic.png")));
    ASSERT_TRUE(image.save(path("pic.bmp")));
    ASSERT_TRUE(image.save(path("pic.jpg"), "JPEG", 100));
    QFile gif(path("pic.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    const std::string gifBytes = test_support::GifBytes(image);
    gif.write(gifBytes.data(), qint64(gifBytes.size()));
    gif.close();
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();

    runImport({AnswerDialog("ImportImageFile", [](QWidget* d) {
        auto* list = Control<QListWidget>(d, "File1");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        EXPECT_EQ(listed, QStringList({"pic.bmp", "pic.gif", "pic.jpg", "pic.png"}));
        DoubleClickItem(list, "pic.png");
    })});
    const GraphicsSet fromPng = window->session().set;
    EXPECT_TRUE(Screen(fromPng) == picture);
    for (const char* name : {"pic.bmp", "pic.gif", "pic.jpg"}) {
        SCOPED_TRACE(name);
        window->session().set = NewGraphicsSet();
        runImport({choose(name)});
        EXPECT_EQ(window->session().set.NameTable, fromPng.NameTable);
        EXPECT_EQ(window->session().set.PatternTable, fromPng.PatternTable);
        EXPECT_EQ(window->session().set.ColorTable, fromPng.ColorTable);
    }
}

// In a project the picture becomes a new screen over the shared characters.
// Catches the characters of the other screens replaced (the import of a
// single screen), a screen not named after its file or not made current, a
// second import of the same picture that adds characters or makes another
// screen, counts not told, an undo that leaves the screen or the characters
// behind or takes two steps, and an undo back to the saved state that still
// marks the document modified.
TEST_F(ImportGui, InAProjectAddsAScreenOverTheSharedCharacters) {
    const Raster picture = RandomPicture(window->session().set);
    ASSERT_TRUE(WrapRaster(picture).save(path("picture.png")));
    EditorSession& session = window->session();
    for (int row = 0; row < kScreenRows; ++row) session.set.NameTable[std::size_t(row)][std::size_t(row)] = Byte(row + 1);
    Trigger(*window, "NouvelEcran");
    ASSERT_TRUE(session.IsProject());
    session.MarkSaved();
    session.state.Modified = false;
    const Project before = session.WholeProject();
    const std::string beforeBytes = ProjectFileBytes(before);

    const QRegularExpression told(
        R"(Screen (\w+) imported: (\d+) distinct cells, 0 merged; characters: (\d+) reused, (\d+) added)");
    const auto status = [&] {
        const QRegularExpressionMatch match = told.match(window->statusBar()->currentMessage());
        EXPECT_TRUE(match.hasMatch()) << window->statusBar()->currentMessage().toStdString();
        return match;
    };
    const auto distinct = [](const ScreenCells& cells) { return int(std::set<Byte>(cells.begin(), cells.end()).size()); };

    runImport({choose("picture.png")});
    ASSERT_EQ(session.ScreenCount(), 3);
    EXPECT_EQ(session.CurrentScreen(), 2);
    EXPECT_EQ(session.ScreenName(), "picture");
    EXPECT_TRUE(Screen(session.set) == picture);
    const GraphicsSet first = session.set;
    for (int s = 0; s < 2; ++s) {  // the other screens show what they showed
        GraphicsSet shown = first, was = before.set;
        SetNameTable(shown, session.CellsOfScreen(s));
        SetNameTable(was, before.screens[std::size_t(s)].cells);
        EXPECT_TRUE(Screen(shown) == Screen(was)) << s;
        EXPECT_EQ(session.CellsOfScreen(s), before.screens[std::size_t(s)].cells);
    }
    EXPECT_EQ(first.SpritePatternTable, before.set.SpritePatternTable);
    EXPECT_EQ(first.SpriteColorTable, before.set.SpriteColorTable);
    const ScreenCells imported = ScreenCellsOf(first);
    const int cells = distinct(imported);
    QRegularExpressionMatch match = status();
    EXPECT_EQ(match.captured(1), "picture");
    EXPECT_EQ(match.captured(2).toInt(), cells);
    EXPECT_EQ(match.captured(3).toInt() + match.captured(4).toInt(), cells);
    EXPECT_GT(match.captured(4).toInt(), 0);
    EXPECT_TRUE(session.state.Modified);
    ExpectViewsMatchTables(*window);

    // Again: every cell is a character already there, and the name is taken.
    runImport({choose("picture.png")});
    ASSERT_EQ(session.ScreenCount(), 4);
    EXPECT_EQ(session.ScreenName(), "screen2");
    EXPECT_EQ(ScreenCellsOf(session.set), imported);
    EXPECT_EQ(session.set.PatternTable, first.PatternTable);
    EXPECT_EQ(session.set.ColorTable, first.ColorTable);
    match = status();
    EXPECT_EQ(match.captured(3).toInt(), cells);
    EXPECT_EQ(match.captured(4), "0");

    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("Annuler"))->text(), "&Undo Import Image");
    window->findChild<QAction*>(QStringLiteral("Annuler"))->trigger();
    EXPECT_EQ(session.ScreenCount(), 3);
    EXPECT_EQ(session.set, first);
    window->findChild<QAction*>(QStringLiteral("Annuler"))->trigger();
    EXPECT_EQ(ProjectFileBytes(session.WholeProject()), beforeBytes);
    EXPECT_EQ(session.CurrentScreen(), 1);
    EXPECT_FALSE(session.state.Modified);
    ExpectViewsMatchTables(*window);
    window->findChild<QAction*>(QStringLiteral("Retablir"))->trigger();
    EXPECT_EQ(session.ScreenName(), "picture");
    EXPECT_TRUE(Screen(session.set) == picture);
}

// Catches a project import whose merges go untold, or told without the
// characters' counts.
TEST_F(ImportGui, InAProjectTellsTheMergedCellsAndTheCharacters) {
    QImage noise(256, 192, QImage::Format_RGB32);
    std::mt19937 random(8);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) noise.setPixel(x, y, QRgb(random()) | 0xFF000000u);
    ASSERT_TRUE(noise.save(path("noise.png")));
    Trigger(*window, "NouvelEcran");
    runImport({choose("noise.png"), [](QWidget* modal) {
                   auto* box = qobject_cast<QMessageBox*>(modal);
                   ASSERT_NE(box, nullptr);
                   EXPECT_TRUE(QRegularExpression(R"(^The picture has 768 distinct cells: \d+ of them were merged to fit )"
                                                  R"(the characters \(characters: \d+ reused, \d+ added\)\.$)")
                                   .match(box->text())
                                   .hasMatch())
                       << box->text().toStdString();
                   box->button(QMessageBox::Ok)->click();
               }});
    EXPECT_EQ(window->session().ScreenName(), "noise");
}
