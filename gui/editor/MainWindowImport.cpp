// The File menu's Import Image: the chooser hands back a picture of any
// format the installed Qt reads, Qt's reader decodes it and the core's importer (the same as tavik-cli's) replaces the
// name, pattern and colour tables as one undo step. In a project it adds a
// screen instead, sharing the project's characters.
#include <QFileInfo>

#include "editor/MainWindow.h"
#include "files/ChooserDialog.h"
#include "picture/PictureImport.h"
#include "view/MessageBoxes.h"
#include "view/PictureFile.h"

namespace tavik {

namespace {

ChooserOptions ImportImageOptions() {
    return OpenChooserOptions(
        QStringLiteral("ImportImageFile"), QStringLiteral("Import Image"), PictureNamePatterns(),
        [](const QString& path) { return QString::fromStdString(PictureFileRefusal(path.toStdString())); },
        QStringLiteral("Illegal picture file"));
}

}  // namespace

void MainWindow::importImage() {
    if (!RunChooser(ImportImageOptions(), sharedPaths_.PngPath, this)) return;
    picture::RgbaImage image;
    std::string error;
    if (!ReadPicture(sharedPaths_.PngPath, image, &error)) {
        ShowWarning(this, QString::fromStdString(error));
        return;
    }
    picture::ImportOptions options;
    if (image.width > picture::kScreenWidth || image.height > picture::kScreenHeight) {
        if (!AskYesNo(this, QStringLiteral("The picture is %1 x %2 pixels. Scale it down to fit the screen?")
                                .arg(image.width)
                                .arg(image.height)))
            return;
        options.fit = true;
    }
    if (session_.IsProject()) {
        importScreen(image, options);
        return;
    }
    picture::ImportReport report;
    act("Import Image", [&] {
        report = picture::ImportPicture(image, options, session_.set);
        if (!report.imported) return;
        session_.state.Modified = true;
        session_.RefreshAll();
    });
    if (!report.imported) {
        ShowWarning(this, QString::fromStdString(report.refusal));
        return;
    }
    // No saved state lies behind the import: undoing it keeps Modified.
    session_.ForgetSavedState();
    if (report.mergedCells > 0)
        ShowWarning(this, QStringLiteral("The picture has %1 distinct cells: %2 of them were merged to fit the characters.")
                              .arg(report.distinctCells)
                              .arg(report.mergedCells));
}

// In a project the picture becomes a new screen over the shared characters,
// named after its file when it can be. The document stays, so the step is
// an ordinary one: undoing it brings back the saved state.
void MainWindow::importScreen(const picture::RgbaImage& image, const picture::ImportOptions& options) {
    picture::ProjectImportReport report;
    const std::string name = QFileInfo(QString::fromStdString(sharedPaths_.PngPath)).completeBaseName().toStdString();
    act("Import Image", [&] { report = session_.ImportScreen(image, options, name); });
    if (!report.imported) {
        ShowWarning(this, QString::fromStdString(report.refusal));
        return;
    }
    const QString characters = QStringLiteral("characters: %1 reused, %2 added")
                                   .arg(report.reusedCharacters)
                                   .arg(report.addedCharacters);
    showWritten(QStringLiteral("Screen %1 imported: %2 distinct cells, %3 merged; %4")
                    .arg(QString::fromStdString(session_.ScreenName()))
                    .arg(report.distinctCells)
                    .arg(report.mergedCells)
                    .arg(characters));
    if (report.mergedCells > 0)
        ShowWarning(this, QStringLiteral("The picture has %1 distinct cells: %2 of them were merged to fit the characters "
                                         "(%3).")
                              .arg(report.distinctCells)
                              .arg(report.mergedCells)
                              .arg(characters));
}

}  // namespace tavik
