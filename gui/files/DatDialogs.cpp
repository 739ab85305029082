#include "files/DatDialogs.h"

#include "files/DatFile.h"

namespace tavik {

ChooserOptions OpenDatFileOptions() {
    ChooserOptions options;
    options.objectName = QStringLiteral("OpenDATFile");
    options.title = QStringLiteral("Open DAT file");
    options.pattern = QStringLiteral("*.dat");
    options.clientSize = {437, 311};
    options.fixedSize = true;
    options.refuseFile = [](const QString& path) { return QString::fromStdString(DatFileRefusal(path.toStdString())); };
    options.illegalMessage = QStringLiteral("Illegal DAT file");
    return options;
}

ChooserOptions SaveAsDatFileOptions() {
    ChooserOptions options;
    options.objectName = QStringLiteral("SaveAsDATFile");
    options.title = QStringLiteral("Save As DAT File");
    options.pattern = QStringLiteral("*.dat");
    options.clientSize = {436, 328};
    options.hasNameBox = true;
    options.extension = QStringLiteral(".dat");
    options.confirmCaption = QStringLiteral("Save");
    options.replacePrompt = QStringLiteral("Do you want to replace this DAT file");
    return options;
}

bool OpenDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(OpenDatFileOptions(), paths.DatPath, parent); }

bool SaveAsDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(SaveAsDatFileOptions(), paths.DatPath, parent); }

}  // namespace tavik
