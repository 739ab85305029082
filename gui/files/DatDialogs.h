#pragma once
// The two DAT file choosers. Each is shown modally and hands its choice back
// through SharedPaths::DatPath; it returns whether a file was chosen.

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"

namespace tavik {

ChooserOptions OpenDatFileOptions();
ChooserOptions SaveAsDatFileOptions();

bool OpenDATFile(QWidget* parent, SharedPaths& paths);
bool SaveAsDATFile(QWidget* parent, SharedPaths& paths);

}  // namespace tavik
