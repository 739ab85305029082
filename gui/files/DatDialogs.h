#pragma once
// The document's file choosers: Open (a DAT or a project file), Save As of
// a one-screen document (a DAT file by default) and of a project (a project
// file by default); each saves either kind. Each is shown modally and hands
// its choice back through SharedPaths::DatPath; it returns whether a file
// was chosen.

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"

#include <string>

namespace tavik {

inline const QString kProjectExtension = QStringLiteral(".tavik");
inline const QString kDatExtension = QStringLiteral(".dat");

// Whether path names a project file (by its extension, in any case).
bool IsProjectPath(const QString& path);

// "Illegal DAT file" or "Illegal project file" and the reader's refusal.
QString IllegalDocumentText(const QString& path, const std::string& refusal);
// What the Open chooser says of a file the load would refuse (the text
// above), empty when it would load.
QString DocumentFileRefusal(const QString& path);

ChooserOptions OpenDatFileOptions();
ChooserOptions SaveAsDatFileOptions();
ChooserOptions SaveAsProjectFileOptions();

bool OpenDATFile(QWidget* parent, SharedPaths& paths);
bool SaveAsDATFile(QWidget* parent, SharedPaths& paths);
bool SaveAsProjectFile(QWidget* parent, SharedPaths& paths);

}  // namespace tavik
