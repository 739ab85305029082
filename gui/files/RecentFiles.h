#pragma once
// The graphics files last opened or saved (File > Open Recent), most recent
// first, remembered in the settings. One file appears once however it was
// named: entries are compared by their canonical paths.

#include <QString>
#include <QStringList>

namespace tavik {

constexpr int kRecentFileCount = 8;

// The remembered entries, most recent first; reading writes nothing.
QStringList RecentFiles();
// Puts the file first (by its canonical path), dropping an older entry of the
// same file and those beyond the last kept.
void RememberRecentFile(const QString& path);
// Drops the entry (a file that is gone).
void ForgetRecentFile(const QString& entry);

}  // namespace tavik
