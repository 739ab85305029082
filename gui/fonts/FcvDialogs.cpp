/*
 * Sets up the open and save choosers for font files and runs both on the shared FcvPath. Opening
 * passes RunChooser a factory that makes an OpenFcvFileDialog, whose constructor connects
 * fileClicked to its preview method. A click that yields a preview replaces the label and the
 * picture together; saving has no preview.
 */
#include "fonts/FcvDialogs.h"

#include <QLabel>

#include "fonts/FcvFile.h"
#include "view/SurfaceWidget.h"

namespace tavik {

ChooserOptions OpenFcvFileOptions() {
    ChooserOptions options = OpenChooserOptions(
        QStringLiteral("OpenFCVFile"), QStringLiteral("Open FCV file"), QStringLiteral("*.fcv"),
        [](const QString& path) { return QString::fromStdString(FcvFileRefusal(path.toStdString())); },
        QStringLiteral("Illegal FCV file"), {437, 293});
    options.fileListSize = {161, 162};
    return options;
}

ChooserOptions SaveAsFcvFileOptions() {
    return SaveChooserOptions(QStringLiteral("SaveAsFCVFile"), QStringLiteral("Save As FCV File"), QStringLiteral(".fcv"),
                              QStringLiteral("Do you want to replace this FCV file"));
}

OpenFcvFileDialog::OpenFcvFileDialog(const std::string& storedPath, QWidget* parent)
    : ChooserDialog(OpenFcvFileOptions(), storedPath, parent), picture_(kFcvPreviewWidth, kFcvPreviewHeight) {
    label_ = new QLabel(QStringLiteral("Preview:"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(16, 200, 161, 17);
    label_->setTextFormat(Qt::PlainText);  // a font's name is no markup

    picture_.image.fill(kFcvPreviewBackground);
    picture_.show();
    // The widget gets the address of the member picture_, so a later preview changes that same
    // Surface and asks for a repaint.
    pictureWidget_ = new SurfaceWidget(&picture_, QStringLiteral("Picture1"), this);
    pictureWidget_->setGeometry(16, 216, kFcvPreviewWidth, kFcvPreviewHeight);

    connect(this, &ChooserDialog::fileClicked, this, &OpenFcvFileDialog::PreviewFcvFile);
}

void OpenFcvFileDialog::PreviewFcvFile(const QString& path) {
    // The tavik:: qualifier reaches the free function; the bare name would find this method
    // instead.
    const std::optional<FcvPreview> preview = tavik::PreviewFcvFile(path.toStdString());
    // Returns before either part is touched, so the label and the picture still belong to the same
    // font.
    if (!preview) return;
    // The length is passed along, so the label's bytes need no terminator.
    label_->setText(QString::fromLatin1(preview->label.data(), qsizetype(preview->label.size())));
    picture_.image = preview->picture;
    picture_.show();
    pictureWidget_->update();
}

bool OpenFCVFile(QWidget* parent, SharedPaths& paths) {
    // The desktop's dialog, when it is shown instead, has no preview.
    return RunChooser(OpenFcvFileOptions(), paths.FcvPath, parent,
                      [parent](const std::string& storedPath) { return std::make_unique<OpenFcvFileDialog>(storedPath, parent); });
}

bool SaveAsFCVFile(QWidget* parent, SharedPaths& paths) { return RunChooser(SaveAsFcvFileOptions(), paths.FcvPath, parent); }

}  // namespace tavik
