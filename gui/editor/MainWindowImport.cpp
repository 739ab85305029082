// The File menu's Import Image: the chooser hands back a picture of any
// format the installed Qt reads, Qt's reader decodes it and the core's importer (the same as tavik-cli's) replaces the
// name, pattern and colour tables as one undo step.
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

}  // namespace tavik
