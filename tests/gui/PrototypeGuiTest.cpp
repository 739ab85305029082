// The hidden "Prototype" button on a shown main window started in a
// temporary current folder: read from prototype.txt at start-up, checked at
// every activation and whenever a dialog returns.
#include "GuiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavik;
using namespace tavik::testing;

namespace {

class PrototypeGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(saved);
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Target(int size) {
        QByteArray bytes(size, 'x');
        return bytes.replace(size - 9, 9, "PROTOTYPE");
    }
    bool shown() { return Child<QPushButton>(*window, "cmd_prototype")->isVisibleTo(Child(*window, "client")); }
    // A dialog opened and closed again: the About box.
    void closeADialog() {
        ModalScript script({AnswerDialog("frmAbout", [](QWidget* box) { box->close(); })});
        window->findChild<QAction*>("Apropos")->trigger();
        EXPECT_TRUE(script.finished());
        QTest::qWait(50);
    }

    QTemporaryDir dir;
    QString saved;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Catches a check made once at start-up only, a button never hidden again,
// CR LF kept in the path, and a click that does something.
TEST_F(PrototypeGui, ButtonFollowsTheTargetAtEachActivation) {
    write("prototype.txt", "game.rom\r\nignored\r\n");
    write("game.rom", Target(8000));
    window = ShowMainWindow();
    EXPECT_EQ(window->prototypePath(), "game.rom");
    EXPECT_TRUE(shown());
    auto* button = Child<QPushButton>(*window, "cmd_prototype");
    EXPECT_EQ(button->text(), "Prototype");

    Click(*window, "cmd_show_sprite");
    const GraphicsSet before = window->session().set;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window->session().set == before);
    EXPECT_FALSE(window->session().state.Modified);
    ExpectViewsMatchTables(*window);

    write("game.rom", Target(32768));
    closeADialog();
    EXPECT_FALSE(shown()) << "a target that stopped passing still shows the button";
    write("game.rom", Target(32767));
    closeADialog();
    EXPECT_TRUE(shown());
    QFile::remove(dir.filePath("game.rom"));
    closeADialog();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(QFile::exists(dir.filePath("game.rom")));
}

// Catches an empty list file kept, a missing one created, and a button
// shown without a list file.
TEST_F(PrototypeGui, WithoutAListFileTheButtonStaysHidden) {
    write("prototype.txt", "");
    write("game.rom", Target(9000));
    window = ShowMainWindow();
    EXPECT_EQ(window->prototypePath(), "");
    EXPECT_FALSE(shown());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"game.rom"}));
    closeADialog();
    EXPECT_FALSE(shown());
}
