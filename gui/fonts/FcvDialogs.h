#pragma once
// The two font file choosers. Each is shown modally and hands its choice back
// through SharedPaths::FcvPath; it returns whether a file was chosen.

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"
#include "view/Raster.h"

class QLabel;

namespace tavik {

class SurfaceWidget;

ChooserOptions OpenFcvFileOptions();
ChooserOptions SaveAsFcvFileOptions();

// The open chooser adds the preview: a single click on a font file shows 40
// of its glyphs in Picture1 and its name in Label1.
class OpenFcvFileDialog : public ChooserDialog {
    Q_OBJECT
public:
    explicit OpenFcvFileDialog(const std::string& storedPath, QWidget* parent = nullptr);

    // Draws the preview of the file; a file that is refused or cannot be
    // read leaves the previous preview and label.
    void PreviewFcvFile(const QString& path);

private:
    Surface picture_;
    QLabel* label_ = nullptr;
    SurfaceWidget* pictureWidget_ = nullptr;
};

bool OpenFCVFile(QWidget* parent, SharedPaths& paths);
bool SaveAsFCVFile(QWidget* parent, SharedPaths& paths);

}  // namespace tavik
