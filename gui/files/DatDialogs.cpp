/*
 * Describes the DAT open and save choosers and runs both on paths.DatPath, so each one starts in
 * the folder of the file last chosen in either.
 */
#include "files/DatDialogs.h"

#include "files/DatFile.h"

namespace tavik {

// The check runs on a double click; an empty string from DatFileRefusal lets the file be chosen.
ChooserOptions OpenDatFileOptions() {
    return OpenChooserOptions(
        QStringLiteral("OpenDATFile"), QStringLiteral("Open DAT file"), QStringLiteral("*.dat"),
        [](const QString& path) { return QString::fromStdString(DatFileRefusal(path.toStdString())); },
        QStringLiteral("Illegal DAT file"));
}

ChooserOptions SaveAsDatFileOptions() {
    return SaveChooserOptions(QStringLiteral("SaveAsDATFile"), QStringLiteral("Save As DAT File"), QStringLiteral(".dat"),
                              QStringLiteral("Do you want to replace this DAT file"));
}

bool OpenDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(OpenDatFileOptions(), paths.DatPath, parent); }

bool SaveAsDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(SaveAsDatFileOptions(), paths.DatPath, parent); }

}  // namespace tavik
