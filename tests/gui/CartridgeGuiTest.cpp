// Build Cartridge in the File menu on a shown main window: the options
// dialog (reset at each opening), the save chooser for ".rom" with its
// replace prompt, the image written being the builder's for the chosen
// options, a dialog closed writing nothing, and the sprite warning.
#include "GuiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "../common/PreviewVram.h"
#include "cartridge/Cartridge.h"
#include "files/ChooserDialog.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

class CartridgeGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        window = ShowMainWindow();
        window->session().set = test_support::PreviewTestSet(4, 6);
        window->syncViews();
    }
    void TearDown() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A file's bytes, or "(missing)".
    std::string bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(missing)");
    }
    // Compared as a whole, so that a failure does not print 16 KB.
    void expectFile(const QString& name, const std::string& expected) const {
        const std::string actual = bytes(name);
        EXPECT_TRUE(actual == expected) << name.toStdString() << ": " << actual.size() << " bytes, not the "
                                        << expected.size() << " expected";
    }
    void run(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        auto* action = window->findChild<QAction*>(QStringLiteral("ConstruireCartouche"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
        QTest::qWait(50);
    }
    // The options dialog, checked at its first choices, then set to these.
    ModalScript::Step options(int machine, int compression, bool sprites) {
        return AnswerDialog("BuildCartridge", [=](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Build Cartridge");
            auto* machines = Control<QComboBox>(d, "cboMachine");
            auto* compressions = Control<QComboBox>(d, "cboCompression");
            auto* spritesBox = Control<QCheckBox>(d, "chkSprites");
            QStringList machineItems, compressionItems;
            for (int i = 0; i < machines->count(); ++i) machineItems << machines->itemText(i);
            for (int i = 0; i < compressions->count(); ++i) compressionItems << compressions->itemText(i);
            EXPECT_EQ(machineItems, QStringList({"ColecoVision", "MSX"}));
            EXPECT_EQ(compressionItems, QStringList({"None", "RLE", "ZX0"}));
            EXPECT_EQ(spritesBox->text(), "Show the sprites");
            EXPECT_EQ(machines->currentIndex(), 0);
            EXPECT_EQ(compressions->currentIndex(), 0);
            EXPECT_FALSE(spritesBox->isChecked());
            machines->setCurrentIndex(machine);
            compressions->setCurrentIndex(compression);
            if (sprites) QTest::mouseClick(spritesBox, Qt::LeftButton, {}, QPoint(8, spritesBox->height() / 2));
            QTest::mouseClick(Control<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
    }
    ModalScript::Step save(const QString& name) {
        return AnswerDialog("SaveAsROMFile", [=, this](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Build Cartridge");
            auto* chooser = qobject_cast<ChooserDialog*>(d);
            ASSERT_NE(chooser, nullptr);
            chooser->setFolder(dir.path());
            auto* box = Control<QLineEdit>(d, "Text1");
            box->clear();
            QTest::keyClicks(box, name);
            QTest::mouseClick(Control<QPushButton>(d, "cmd_submit"), Qt::LeftButton);
        });
    }
    std::string expected(CartridgeMachine machine, TableEncoding compression, bool sprites) const {
        const CartridgeImage image = BuildCartridge(window->session().set, {machine, compression, sprites});
        return std::string(image.bytes.begin(), image.bytes.end());
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Catches a dialog that keeps the last choices, a choice read wrongly (each
// machine, compression and sprite choice makes another image), no ".rom"
// appended, a missing replace prompt, and a write after No.
TEST_F(CartridgeGui, WritesTheImageOfTheChosenOptions) {
    run({options(1, 2, true), save(QStringLiteral("preview"))});
    expectFile("preview.rom", expected(CartridgeMachine::Msx, TableEncoding::Zx0, true));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Cartridge written: " + path("preview.rom"));
    window->statusBar()->clearMessage();

    const QString prompt = QStringLiteral("Do you want to replace this ROM file");
    auto answerPrompt = [&](QMessageBox::StandardButton button) {
        return [=](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().startsWith(prompt)) << box->text().toStdString();
            box->button(button)->click();
        };
    };
    // No keeps the chooser open; its close control then writes nothing.
    run({options(0, 1, false), save(QStringLiteral("preview.rom")), answerPrompt(QMessageBox::No),
         AnswerDialog("SaveAsROMFile", [](QWidget* d) { d->close(); })});
    expectFile("preview.rom", expected(CartridgeMachine::Msx, TableEncoding::Zx0, true));
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());

    run({options(0, 1, false), save(QStringLiteral("preview.rom")), answerPrompt(QMessageBox::Yes)});
    expectFile("preview.rom", expected(CartridgeMachine::Coleco, TableEncoding::Rle, false));
    EXPECT_NE(expected(CartridgeMachine::Coleco, TableEncoding::Rle, false),
              expected(CartridgeMachine::Coleco, TableEncoding::Rle, true));
}

// Catches a Cancel or a closed options dialog that still asks for a file or
// writes one.
TEST_F(CartridgeGui, CancelWritesNothing) {
    run({AnswerDialog("BuildCartridge", [](QWidget* d) { QTest::mouseClick(Control<QPushButton>(d, "cmdCancel"), Qt::LeftButton); })});
    run({AnswerDialog("BuildCartridge", [](QWidget* d) { d->close(); })});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

// Sprites past the chip's 32 planes: the image is written and the user told.
TEST_F(CartridgeGui, TellsWhichSpritesAreLeftOut) {
    window->session().set = test_support::PreviewTestSet(4, 40);
    run({options(0, 0, true), save(QStringLiteral("many")),
         AnswerMessage("Sprites 32 to 40 are left out: the video chip has 32 sprite planes.", QMessageBox::Ok)});
    expectFile("many.rom", expected(CartridgeMachine::Coleco, TableEncoding::Plain, true));
}
