// The Fonts Set menu's commands.
//
// A built-in font or a font file changes only the patterns of the characters
// it holds and leaves Modified as it was; a font file that gives no character
// line because its lines end in CR alone is reported. Both file commands act
// only on a confirmed dialog: closing the open dialog without a choice reads
// nothing (not even the last font again, which would undo edits to its
// characters), and closing the save dialog writes nothing. The font file is
// written through the crash-safe writer; a failed read or write is reported
// and changes nothing.
#include <QInputDialog>

#include "editor/MainWindow.h"
#include "fonts/FcvDialogs.h"
#include "fonts/FcvFile.h"
#include "files/PathRules.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

constexpr std::string_view kFcvExtension = ".fcv";

// Asks for the font's name until it is one the header can hold; Cancel and
// a blank answer give "NONAME".
std::string AskFontName(QWidget* parent) {
    for (;;) {
        QInputDialog box(parent);
        box.setObjectName(QStringLiteral("FontName"));
        box.setWindowTitle(QStringLiteral("Font name"));
        box.setLabelText(QStringLiteral("What is the name of title Font?"));
        box.setInputMode(QInputDialog::TextInput);
        box.setTextValue(QString());
        const QString answer = box.exec() == QDialog::Accepted ? box.textValue() : QString();
        if (std::optional<std::string> name = FcvFontName(answer.toStdString())) return *name;
        ShowWarning(parent, QStringLiteral("A font name cannot contain control characters"));
    }
}

}  // namespace

void MainWindow::loadBuiltInFont(int font) {
    static const char* const kStepNames[] = {"Font #1", "Font #2", "Font #3", "Font #4", "Font #5", "Font #6"};
    holdMouseInputOff([this, font] { act(kStepNames[font], [this, font] { session_.LoadBuiltInFont(font); }); });
}

void MainWindow::moreFont() {
    holdMouseInputOff([this] {
        if (!OpenFCVFile(this, sharedPaths_)) return;  // closed without a choice: nothing changes
        fontPath_ = sharedPaths_.FcvPath;
        if (!ContainsIgnoringCase(fontPath_, kFcvExtension)) return;
        FcvLoad load;
        act("Load Font File", [&] { load = session_.LoadFontFile(fontPath_); });
        if (!load.loaded) ShowWarning(this, QStringLiteral("Illegal FCV file\n") + QString::fromStdString(load.refusal));
        // Lines ending in CR alone: nothing was read, and nothing changed.
        else if (!load.warning.empty()) ShowWarning(this, QString::fromStdString(load.warning));
    });
}

void MainWindow::savePatternAsFont() {
    const std::string previousFontPath = fontPath_, previousFcvPath = sharedPaths_.FcvPath;
    // Without its extension the path still starts the dialog in its folder.
    if (EndsWithIgnoringCase(fontPath_, kFcvExtension))
        sharedPaths_.FcvPath = fontPath_.substr(0, fontPath_.size() - kFcvExtension.size());
    const bool chosen = SaveAsFCVFile(this, sharedPaths_);
    fontPath_ = sharedPaths_.FcvPath;
    if (!chosen) return;
    const std::string name = AskFontName(this);
    std::string error;
    if (WriteFcvFile(fontPath_, session_.set, name, &error)) return;
    fontPath_ = previousFontPath;
    sharedPaths_.FcvPath = previousFcvPath;
    ShowWarning(this, QString::fromStdString(error));
}

}  // namespace tavik
