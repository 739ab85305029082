// The font file choosers on their own: layout, the preview's controls, and
// the choice handed back through FcvPath.
#include "GuiTestSupport.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include "fonts/FcvDialogs.h"
#include "fonts/FcvFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// Checks the choosers without a main window. The layout tests show a dialog directly and read its
// controls by object name; a missing control records a failure and yields an empty rectangle, so
// the remaining checks still run. The last test instead goes through SaveAsFCVFile, whose modal
// windows are answered by a ModalScript that must exist before the call.
QRect Geometry(QWidget* dialog, const char* name) {
    QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control ? control->geometry() : QRect();
}

TEST(FontDialogsGui, OpenDialogLayoutWithItsPreview) {
    QTemporaryDir dir;
    OpenFcvFileDialog dialog(dir.filePath("x.fcv").toStdString());
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "OpenFCVFile");
    EXPECT_EQ(dialog.windowTitle(), "Open FCV file");
    EXPECT_EQ(dialog.size(), QSize(437, 293));
    // Equal limits mean that the user cannot resize this dialog; the save dialog is checked for
    // the opposite.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.folder(), dir.path());
    EXPECT_EQ(Geometry(&dialog, "Drive1"), QRect(16, 8, 161, 21));
    EXPECT_EQ(Geometry(&dialog, "Dir1"), QRect(184, 8, 241, 276));
    EXPECT_EQ(Geometry(&dialog, "File1"), QRect(16, 32, 161, 162));
    EXPECT_EQ(Geometry(&dialog, "Label1"), QRect(16, 200, 161, 17));
    EXPECT_EQ(Geometry(&dialog, "Picture1"), QRect(16, 216, 160, 64));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(label->text(), "Preview:");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);  // a name like "<b>x" shows as typed
    // Converting to RGB32 drops any alpha from the grab, so that the comparison rests on colours
    // alone.
    const QImage picture = dialog.findChild<QWidget*>(QStringLiteral("Picture1"))->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(picture == ToImage(Raster(160, 64, MakeRgb32(0, 0, 0))));
    // With no text box or button, a file can only be picked from the list.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>(), nullptr);
}

TEST(FontDialogsGui, SaveDialogLayout) {
    QTemporaryDir dir;
    ChooserDialog dialog(SaveAsFcvFileOptions(), dir.filePath("x.fcv").toStdString());
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "SaveAsFCVFile");
    EXPECT_EQ(dialog.windowTitle(), "Save As FCV File");
    EXPECT_EQ(dialog.size(), QSize(436, 328));
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(Geometry(&dialog, "File1"), QRect(16, 32, 161, 253));
    EXPECT_EQ(Geometry(&dialog, "Label1"), QRect(16, 296, 57, 17));
    EXPECT_EQ(Geometry(&dialog, "Text1"), QRect(80, 296, 265, 21));
    EXPECT_EQ(Geometry(&dialog, "cmd_submit"), QRect(352, 296, 73, 21));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmd_submit"))->text(), "Save");
}

// The save chooser's own rules: ".fcv" appended, and its replace prompt.
TEST(FontDialogsGui, SaveChooserAppendsTheExtensionAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    QFile existing(dir.filePath("old.fcv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("FONT COLECOVISION : x\r\n");
    // Closing flushes the file, which must exist on disk for the name "old" to raise the replace
    // prompt.
    existing.close();
    SharedPaths paths;
    paths.FcvPath = dir.filePath("x.fcv").toStdString();
    // The text is captured by value because the step runs later, from the script's timer. Clearing
    // the box keeps "new" from being added to what the first answer left there.
    auto typeAndEnter = [](const QString& text) {
        return AnswerDialog("SaveAsFCVFile", [text](QWidget* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
            box->clear();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    // "old" becomes old.fcv, which exists, so the prompt appears; No returns to the same chooser,
    // which then takes "new". ModalScript forgets the last window after each step, so one dialog
    // can be answered twice.
    ModalScript script({typeAndEnter("old"), AnswerMessage("Do you want to replace this FCV file", QMessageBox::No),
                        typeAndEnter("new")});
    EXPECT_TRUE(SaveAsFCVFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.FcvPath, dir.filePath("new.fcv").toStdString());
    // The chooser only hands back the path; it creates no file.
    EXPECT_FALSE(QFile::exists(dir.filePath("new.fcv")));
}

}  // namespace
