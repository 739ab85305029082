// The About box opened from "&?" on a shown main window, answered by a
// timer: its texts and layout, the keys that close it, the input guard
// around it, and the System Info button with the programs on a PATH of the
// test's own.
#include "GuiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "about/AboutBox.h"
#include "icon/AppIcon.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// PATH holds only the given folder while it lives.
class PathOnly {
public:
    explicit PathOnly(const QString& folder) : saved_(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathOnly() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

class AboutGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        window = ShowMainWindow();
    }

    void about(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        window->findChild<QAction*>("Apropos")->trigger();
        EXPECT_TRUE(script.finished());
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Catches a wrong or placeholder text, a description with other line
// breaks, and a control out of place.
TEST_F(AboutGui, ShowsTheProgramsNameVersionAndPurpose) {
    about({AnswerDialog("frmAbout", [](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "About TAVIK");
        EXPECT_EQ(box->size(), QSize(382, 237));
        EXPECT_EQ(box->minimumSize(), box->maximumSize());
        EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        const struct { const char* name; QRect geometry; QString text; } labels[] = {
            {"lblTitle", {70, 16, 259, 32}, "TAVIK"},
            {"lblVersion", {70, 52, 259, 15}, "Version 3.0.0"},
            {"lblDescription", {70, 75, 259, 78}, "Simple ColecoVision Graphics Editor\nOnly Screen Mode 1 Graphics"},
            {"lblDisclaimer", {17, 175, 258, 55}, "Warning: This program is not newbie user proof."},
        };
        for (const auto& l : labels) {
            auto* label = Control<QLabel>(box, l.name);
            EXPECT_EQ(label->geometry(), l.geometry) << l.name;
            EXPECT_EQ(label->text(), l.text) << l.name;
        }
        auto* icon = Control<QLabel>(box, "picIcon");
        EXPECT_EQ(icon->geometry(), QRect(16, 16, 36, 36));
        EXPECT_FALSE(icon->pixmap().isNull());
        const struct { const char* name; QRect geometry; const char* text; } buttons[] = {
            {"cmdOK", {283, 175, 84, 23}, "OK"}, {"cmdSysInfo", {284, 205, 83, 23}, "&System Info..."},
        };
        for (const auto& b : buttons) {
            auto* button = Control<QPushButton>(box, b.name);
            EXPECT_EQ(button->geometry(), b.geometry) << b.name;
            EXPECT_EQ(button->text(), b.text) << b.name;
        }
        // The etched separator: grey at y = 163, white below it.
        const QImage shot = box->grab().toImage();
        EXPECT_EQ(shot.pixelColor(6, 163), QColor(128, 128, 128));
        EXPECT_EQ(shot.pixelColor(377, 163), QColor(128, 128, 128));
        EXPECT_EQ(shot.pixelColor(200, 164), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(200, 165), QColor(Qt::white));
        QTest::mouseClick(Control<QPushButton>(box, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(box->isVisible());
    })});
}

// Catches the icon off centre, cut, or drawn from another size, and a margin
// painted over instead of showing the box behind it.
TEST_F(AboutGui, ThePictureShowsTheIconAt32PixelsCentred) {
    about({AnswerDialog("frmAbout", [](QWidget* box) {
        auto* picture = Control<QLabel>(box, "picIcon");
        const QImage pixmap = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(pixmap.size(), QSize(36, 36));
        const QImage icon = AppIconImage(32).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(pixmap.copy(2, 2, 32, 32) == icon) << "the picture's centre is not the 32-pixel icon";
        // As painted: the box's background in the margin and behind the
        // icon's transparent pixels, the icon's colours elsewhere.
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(36, 36));
        const QRgb background = box->palette().color(QPalette::Window).rgb();
        int wrong = 0, transparent = 0;
        QString first;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const bool inside = x >= 2 && x < 34 && y >= 2 && y < 34;
                const QRgb drawn = inside ? icon.pixel(x - 2, y - 2) : 0;
                transparent += inside && qAlpha(drawn) == 0;
                const QRgb expected = !inside || qAlpha(drawn) == 0 ? background : drawn;
                if (shown.pixel(x, y) != expected && wrong++ == 0) first = QStringLiteral("%1, %2").arg(x).arg(y);
            }
        EXPECT_EQ(wrong, 0) << "pixels other than the background in the margin or the icon inside it, the first at "
                            << first.toStdString();
        EXPECT_GT(transparent, 0);
        box->close();
    })});
}

// Catches a key that leaves the box open, a timer left running while it is
// open, and screen placement accepted right after it has closed.
TEST_F(AboutGui, EnterAndEscapeCloseItAndHoldMouseInputOff) {
    WaitForMouseInput(*window);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        about({AnswerDialog("frmAbout", [&](QWidget* box) {
            EXPECT_FALSE(window->timer1()->isActive());
            EXPECT_FALSE(window->session().state.MouseInputReady);
            QTest::keyClick(box, key);
            EXPECT_FALSE(box->isVisible());
        })});
        EXPECT_TRUE(window->timer1()->isActive());
        const Byte before = window->session().set.NameTable[3][2];
        window->session().state.CurrentCharacter = 0x41;
        Press(Child(*window, "ECRAN"), Qt::LeftButton, {3 * 8 + 1, 2 * 8 + 1});
        EXPECT_EQ(window->session().set.NameTable[3][2], before) << "placed within 500 ms of the box closing";
        WaitForMouseInput(*window);
        Press(Child(*window, "ECRAN"), Qt::LeftButton, {3 * 8 + 1, 2 * 8 + 1});
        EXPECT_EQ(window->session().set.NameTable[3][2], 0x41);
        window->session().set.NameTable[3][2] = before;
    }
}

// Catches a missing program reported in silence or with another title, the
// box closed by the message, and a program found but never started.
TEST_F(AboutGui, SystemInfoStartsTheFirstProgramFoundOrSaysItCannot) {
    {
        PathOnly path(dir.path());  // none of the programs
        EXPECT_TRUE(FindSystemInfoProgram().isEmpty());
        about({AnswerDialog("frmAbout",
                            [](QWidget* box) {
                                QTest::mouseClick(Control<QPushButton>(box, "cmdSysInfo"), Qt::LeftButton);
                                EXPECT_TRUE(box->isVisible());
                                box->close();
                            }),
               AnswerMessage("System Information Is Unavailable At This Time", QMessageBox::Ok, "TAVIK")});
    }

    // Two of them: the first in the list is started, once, and no message shows.
    const QString started = dir.filePath("started");
    for (const QString& name : {SystemInfoPrograms().at(1), SystemInfoPrograms().at(3)}) {
        QFile program(dir.filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, started).toLocal8Bit());
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    PathOnly path(dir.path());
    about({AnswerDialog("frmAbout", [](QWidget* box) {
        QTest::mouseClick(Control<QPushButton>(box, "cmdSysInfo"), Qt::LeftButton);
        EXPECT_TRUE(box->isVisible());
        box->close();
    })});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 5000));
    QTest::qWait(100);
    QFile log(started);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), (SystemInfoPrograms().at(1) + "\n").toLocal8Bit());
}
