/*
 * Sets up the choosers for DAT and project files and runs them through RunChooser. The file's
 * extension decides which reader checks it and which heading a refusal gets. All three choosers
 * start from and write back to the same DatPath, so a choice in one sets the start folder of the
 * next.
 */
#include "files/DatDialogs.h"

#include "files/DatFile.h"
#include "files/PathRules.h"
#include "files/ProjectFile.h"

namespace tavik {

namespace {

const QString kDocumentPattern = QStringLiteral("*.dat *.tavik");

}  // namespace

bool IsProjectPath(const QString& path) { return EndsWithIgnoringCase(path.toStdString(), kProjectExtension.toStdString()); }

QString IllegalDocumentText(const QString& path, const std::string& refusal) {
    return (IsProjectPath(path) ? QStringLiteral("Illegal project file\n") : QStringLiteral("Illegal DAT file\n")) +
           QString::fromStdString(refusal);
}

QString DocumentFileRefusal(const QString& path) {
    std::string refusal;
    if (IsProjectPath(path)) {
        // The file is read in full into a project that is then discarded; only the refusal is
        // kept.
        Project project;
        refusal = ReadProjectFile(path.toStdString(), project).refusal;
    } else {
        refusal = DatFileRefusal(path.toStdString());
    }
    return refusal.empty() ? QString() : IllegalDocumentText(path, refusal);
}

ChooserOptions OpenDatFileOptions() {
    // The message is empty because DocumentFileRefusal already supplies the heading line, which
    // would otherwise appear twice.
    return OpenChooserOptions(QStringLiteral("OpenDATFile"), QStringLiteral("Open DAT file"), kDocumentPattern,
                              DocumentFileRefusal, QString());
}

ChooserOptions SaveAsDatFileOptions() {
    ChooserOptions options = SaveChooserOptions(QStringLiteral("SaveAsDATFile"), QStringLiteral("Save As DAT File"), kDatExtension,
                                                QStringLiteral("Do you want to replace this DAT file"));
    // Replaces the "*.dat" derived from the extension, so project files are listed too.
    options.pattern = kDocumentPattern;
    // Keeps "demo.tavik" from becoming "demo.tavik.dat".
    options.otherExtensions = {kProjectExtension};
    return options;
}

ChooserOptions SaveAsProjectFileOptions() {
    ChooserOptions options = SaveChooserOptions(QStringLiteral("SaveAsProjectFile"), QStringLiteral("Save As Project File"),
                                                kProjectExtension, QStringLiteral("Do you want to replace this file"));
    options.pattern = kDocumentPattern;
    // The reverse of the DAT dialog: "demo" becomes "demo.tavik", while "demo.dat" stays.
    options.otherExtensions = {kDatExtension};
    return options;
}

bool OpenDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(OpenDatFileOptions(), paths.DatPath, parent); }

bool SaveAsDATFile(QWidget* parent, SharedPaths& paths) { return RunChooser(SaveAsDatFileOptions(), paths.DatPath, parent); }

bool SaveAsProjectFile(QWidget* parent, SharedPaths& paths) {
    return RunChooser(SaveAsProjectFileOptions(), paths.DatPath, parent);
}

}  // namespace tavik
