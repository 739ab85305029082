// Faults of the file system under the editor's file commands: every one is
// reported in a message box naming the path and the reason, and the
// document, Modified, the undo history and the user's files stay as they were.
// The faults strike after the chooser has accepted the file, as when another
// program changes it meanwhile; a full device comes from the writer's fault
// hook; the unreadable file and the read-only folder need an ordinary user,
// which the process becomes for those cases where it runs as root.
#include "GuiTestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <random>

#include "../common/OrdinaryUser.h"
#include "files/ChooserDialog.h"
#include "files/DatFile.h"
#include "files/FileIo.h"
#include "fonts/FcvFile.h"

using namespace tavik;
using namespace tavik::testing;
using tavik::test_support::ActingAsOrdinaryUser;
using tavik::test_support::GiveToOrdinaryUser;

namespace {

const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");

void Choose(MainWindow& window, const char* item) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

GraphicsSet VariedSet(int seed) {
    GraphicsSet set = NewGraphicsSet();
    std::mt19937 random{unsigned(seed)};
    for (auto& rows : set.PatternTable)
        for (Byte& b : rows) b = Byte(random());
    for (auto& rows : set.ColorTable)
        for (Byte& b : rows) b = Byte(random());
    for (auto& column : set.NameTable)
        for (Byte& b : column) b = Byte(random());
    return set;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A message box whose text is exactly text, answered with button.
ModalScript::Step Reported(QString text, QMessageBox::StandardButton button = QMessageBox::Ok) {
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->objectName().toStdString();
        EXPECT_EQ(box->text().toStdString(), text.toStdString());
        EXPECT_EQ(box->windowTitle(), "Warning");
        if (QAbstractButton* pressed = box->button(button)) pressed->click();
        else box->close();
    };
}

class IoFaultsGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(GiveToOrdinaryUser(dir.path().toStdString()));
        window = ShowMainWindow();
        window->session().set = VariedSet(1);
        window->session().state.Modified = true;
        window->session().RefreshAll();
        window->syncViews();
    }
    void TearDown() override {
        detail::SetFileCalls(detail::SystemFileCalls());
        window.reset();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // What no failed command may change.
    struct Document {
        GraphicsSet set;
        bool modified;
        QString path, title;
        std::size_t steps;
        bool operator==(const Document&) const = default;
    };
    Document document() const {
        const EditorSession& s = window->session();
        return {s.set, s.state.Modified, window->documentPath(), window->windowTitle(), s.history.steps()};
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

// The commands that read a file the user chose.
struct ReadCommand {
    const char* item;
    const char* dialog;
    const char* file;
    QByteArray content;
    QString illegal;  // the first line of every refusal
    const char* signature;
    const char* kind;
};

// How the chosen file fails: done to it after the chooser accepted it.
struct ReadFault {
    const char* name;
    std::function<void(const QString& path)> strike;
    bool needsOrdinaryUser;
};

}  // namespace

// A missing file, a folder, an unreadable file, an empty file and one of many
// megabytes, for Open, More Font and Import Image. A picture of many
// megabytes is a valid one, far larger than the screen: the question to
// scale it down, answered No, changes nothing either.
TEST_F(IoFaultsGui, ReadFaultsAreReportedAndChangeNothing) {
    const auto pngOf = [](const QImage& image) {
        QByteArray png;
        QBuffer buffer(&png);
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        return png;
    };
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);
    QImage large(2400, 1800, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, QRgb(random()) | 0xFF000000u);
    const QByteArray largePng = pngOf(large);
    ASSERT_GT(largePng.size(), 10 << 20);

    const ReadCommand commands[] = {
        {"Ouvrir", "OpenDATFile", "doc.dat", QByteArray::fromStdString(DatFileBytes(VariedSet(2))), "Illegal DAT file\n", "NAME",
         "a DAT file"},
        {"morefont", "OpenFCVFile", "font.fcv", QByteArray::fromStdString(FcvFileBytes(VariedSet(3), "FONT")), "Illegal FCV file\n",
         "FONT COLECOVISION", "a font file"},
        {"ImporterImage", "ImportImageFile", "picture.png", pngOf(small), "", nullptr, nullptr},
    };
    const ReadFault faults[] = {
        {"missing", [](const QString& p) { QFile::remove(p); }, false},
        {"folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkdir(p);
         },
         false},
        {"unreadable", [](const QString& p) { QFile(p).setPermissions({}); }, true},
        {"empty", [](const QString& p) { QFile(p).resize(0); }, false},
        {"many megabytes",
         [&](const QString& p) {
             if (p.endsWith(".png")) {
                 WriteBytes(p, largePng);
                 return;
             }
             QFile file(p);
             if (file.open(QIODevice::Append)) file.write(QByteArray(12 << 20, ' '));
         },
         false},
    };
    for (const ReadCommand& command : commands)
        for (const ReadFault& fault : faults) {
            SCOPED_TRACE(std::string(command.item) + ", " + fault.name);
            const QString file = path(QString::fromLatin1(command.file));
            QDir().rmdir(file);
            QFile::remove(file);
            WriteBytes(file, command.content);
            ASSERT_TRUE(GiveToOrdinaryUser(file.toStdString()));
            std::optional<ActingAsOrdinaryUser> user;
            if (fault.needsOrdinaryUser) {
                user.emplace();
                if (!user->ok()) {
                    std::cout << "[ SKIPPED  ] " << command.item << ", " << fault.name << ": cannot act as an ordinary user here\n";
                    continue;
                }
            }
            const Document before = document();

            const QString name = QString::fromLatin1(fault.name);
            ModalScript::Step outcome;
            if (name == "missing") outcome = Reported(command.illegal + "Cannot read " + file + ": No such file or directory");
            else if (name == "folder") outcome = Reported(command.illegal + "Cannot read " + file + ": Is a directory");
            else if (name == "unreadable") outcome = Reported(command.illegal + "Cannot read " + file + ": Permission denied");
            else if (!command.signature)
                outcome = name == "empty" ? Reported(file + " is not a picture in a format this program reads (PNG, JPEG, BMP, GIF, ...)")
                                          : Reported("The picture is 2400 x 1800 pixels. Scale it down to fit the screen?", QMessageBox::No);
            else if (name == "empty")
                outcome = Reported(command.illegal + file + " does not begin with \"" + command.signature + "\"");
            else
                outcome = Reported(command.illegal + file + " is larger than 1 MiB, too large for " + command.kind);

            std::vector<ModalScript::Step> steps;
            if (QLatin1String(command.item) == QLatin1String("Ouvrir")) steps.push_back(AnswerMessage(kSaveBeforeClosing, QMessageBox::No));
            steps.push_back(AnswerDialog(command.dialog, [&](QWidget* d) {
                qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
                DoubleClickItem(d->findChild<QListWidget*>("File1"), QString::fromLatin1(command.file));
                fault.strike(file);
            }));
            steps.push_back(outcome);
            ModalScript script(steps);
            Choose(*window, command.item);
            EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
            QTest::qWait(20);
            EXPECT_TRUE(document() == before);
            ExpectViewsMatchTables(*window);
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
}

namespace {

// The commands that write a file the user names in a save chooser.
struct WriteCommand {
    const char* item;
    const char* dialog;
    const char* file;
    const char* replacePrompt;
    bool asksFontName;
    const char* optionsDialog = nullptr;  // confirmed with cmdOK before the chooser
};

// The writer's system calls, with every write failing as on a full device.
void FillTheDevice() {
    detail::FileCalls calls = detail::SystemFileCalls();
    calls.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    detail::SetFileCalls(calls);
}

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

// The write faults, with the reason the message gives for each.
enum class Fault { VanishedFolder, FullDevice, ReadOnlyFolder };
struct WriteFault {
    const char* name;
    Fault fault;
    const char* reason;
};
constexpr WriteFault kWriteFaults[] = {
    {"vanished folder", Fault::VanishedFolder, "No such file or directory"},
    {"full device", Fault::FullDevice, "No space left on device"},
    {"read-only folder", Fault::ReadOnlyFolder, "Permission denied"},
};

}  // namespace

// A folder removed after the chooser showed it, a full device, and a folder
// the user may not write to, for Save As, both exports, Save Pattern As Font
// and Build Cartridge. A full device leaves the file that was there byte for
// byte.
TEST_F(IoFaultsGui, WriteFaultsAreReportedAndLeaveTheFiles) {
    const WriteCommand commands[] = {
        {"SauverSous", "SaveAsDATFile", "art.dat", "Do you want to replace this DAT file", false},
        {"ExporterC", "Export2C", "art.c", "Do you want to replace this C file", false},
        {"ExporterASM", "Export2ASM", "art.asm", "Do you want to replace this ASM file", false},
        {"savefont", "SaveAsFCVFile", "art.fcv", "Do you want to replace this FCV file", true},
        {"ConstruireCartouche", "SaveAsROMFile", "art.rom", "Do you want to replace this ROM file", false, "BuildCartridge"},
    };
    for (const WriteCommand& command : commands)
        for (const WriteFault& f : kWriteFaults) {
            SCOPED_TRACE(std::string(command.item) + ", " + f.name);
            const QString folder = path("out");
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_TRUE(GiveToOrdinaryUser(folder.toStdString()));
            const QString target = folder + "/" + QString::fromLatin1(command.file);
            if (f.fault == Fault::FullDevice) WriteBytes(target, "previous");
            std::optional<ActingAsOrdinaryUser> user;
            if (f.fault == Fault::ReadOnlyFolder) {
                user.emplace();
                if (!user->ok()) {
                    std::cout << "[ SKIPPED  ] " << command.item << ", " << f.name << ": cannot act as an ordinary user here\n";
                    continue;
                }
                ASSERT_TRUE(QFile(folder).setPermissions(kReadOnlyFolder));
            }
            if (f.fault == Fault::FullDevice) FillTheDevice();
            const QStringList filesBefore = Listing(folder);
            const Document before = document();

            std::vector<ModalScript::Step> steps{AnswerDialog(command.dialog, [&](QWidget* d) {
                qobject_cast<ChooserDialog*>(d)->setFolder(folder);
                if (f.fault == Fault::VanishedFolder) {
                    ASSERT_TRUE(QDir(folder).removeRecursively());
                }
                auto* box = d->findChild<QLineEdit*>("Text1");
                box->clear();
                QTest::keyClicks(box, QString::fromLatin1(command.file));
                QTest::keyClick(box, Qt::Key_Return);
            })};
            if (command.optionsDialog)
                steps.insert(steps.begin(), AnswerDialog(command.optionsDialog, [](QWidget* d) {
                                 QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                             }));
            if (f.fault == Fault::FullDevice) steps.push_back(Reported(command.replacePrompt, QMessageBox::Yes));
            if (command.asksFontName)
                steps.push_back(AnswerDialog("FontName", [](QWidget* d) { QTest::keyClick(d->findChild<QLineEdit*>(), Qt::Key_Return); }));
            steps.push_back(Reported("Cannot write " + target + ": " + f.reason));
            ModalScript script(steps);
            Choose(*window, command.item);
            EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
            QTest::qWait(20);
            detail::SetFileCalls(detail::SystemFileCalls());
            EXPECT_TRUE(document() == before);
            EXPECT_EQ(Listing(folder), filesBefore);
            if (f.fault == Fault::FullDevice) {
                EXPECT_EQ(Bytes(target), "previous");
            }
            if (f.fault == Fault::ReadOnlyFolder) QFile(folder).setPermissions(kOpenFolder);
        }
}

// Save to the document's own path: its folder gone, the device full, or the
// folder made read-only. The document stays modified, the file as it was.
TEST_F(IoFaultsGui, FailedSaveKeepsTheDocumentModified) {
    for (const WriteFault& f : kWriteFaults) {
        SCOPED_TRACE(f.name);
        const QString folder = path("docs");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString file = folder + "/level.dat";
        const QByteArray saved = QByteArray::fromStdString(DatFileBytes(VariedSet(4)));
        WriteBytes(file, saved);
        ASSERT_TRUE(GiveToOrdinaryUser(folder.toStdString()) && GiveToOrdinaryUser(file.toStdString()));
        window = ShowMainWindow(file);
        ASSERT_EQ(window->documentPath(), file);
        window->session().set.PatternTable[65][0] ^= 0xFF;
        window->session().state.Modified = true;

        std::optional<ActingAsOrdinaryUser> user;
        switch (f.fault) {
        case Fault::VanishedFolder: ASSERT_TRUE(QDir(folder).removeRecursively()); break;
        case Fault::FullDevice: FillTheDevice(); break;
        case Fault::ReadOnlyFolder:
            user.emplace();
            if (!user->ok()) {
                std::cout << "[ SKIPPED  ] " << f.name << ": cannot act as an ordinary user here\n";
                continue;
            }
            ASSERT_TRUE(QFile(folder).setPermissions(kReadOnlyFolder));
            break;
        }
        const Document before = document();
        ModalScript script({Reported("Cannot write " + file + ": " + f.reason)});
        Choose(*window, "Sauver");
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
        detail::SetFileCalls(detail::SystemFileCalls());
        EXPECT_TRUE(document() == before);
        if (f.fault != Fault::VanishedFolder) {
            EXPECT_EQ(Bytes(file), saved);
            EXPECT_EQ(Listing(folder), QStringList{"level.dat"});
        }
        if (f.fault == Fault::ReadOnlyFolder) QFile(folder).setPermissions(kOpenFolder);
    }
}

// The file named on the command line, unreadable or of many megabytes: the
// reason is shown and the editor starts with a new, untitled document.
TEST_F(IoFaultsGui, CommandLineFileThatCannotBeReadLeavesANewDocument) {
    const QString huge = path("huge.dat"), locked = path("locked.dat");
    WriteBytes(huge, QByteArray::fromStdString(DatFileBytes(VariedSet(5))) + QByteArray(12 << 20, ' '));
    WriteBytes(locked, QByteArray::fromStdString(DatFileBytes(VariedSet(6))));
    QFile(locked).setPermissions({});
    const GraphicsSet fresh = NewGraphicsSet();
    const struct {
        QString file;
        QString reason;
        bool asOrdinaryUser;
    } cases[] = {
        {huge, huge + " is larger than 1 MiB, too large for a DAT file", false},
        {locked, "Cannot read " + locked + ": Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        std::optional<ActingAsOrdinaryUser> user;
        if (c.asOrdinaryUser) {
            user.emplace();
            if (!user->ok()) {
                std::cout << "[ SKIPPED  ] unreadable command-line file: cannot act as an ordinary user here\n";
                continue;
            }
        }
        ModalScript script({Reported("Illegal DAT file\n" + c.reason)});
        window = ShowMainWindow(c.file);
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
        EXPECT_TRUE(window->session().set == fresh);
        EXPECT_FALSE(window->session().state.Modified);
        EXPECT_EQ(window->documentPath(), "");
    }
}
