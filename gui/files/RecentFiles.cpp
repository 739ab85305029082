/*
 * Keeps the list of recent files in the settings. Each change reads the stored list through
 * RecentFiles(), edits that copy and has Store() write it back whole; no list is held in memory
 * between calls.
 */
#include "files/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace tavik {

namespace {

constexpr char kRecentKey[] = "File/recent";

QSettings Settings() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

// The canonical path of an existing file; a file that is gone keeps its
// absolute, cleaned path.
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void Store(const QStringList& entries) { Settings().setValue(QString::fromLatin1(kRecentKey), entries); }

}  // namespace

QStringList RecentFiles() {
    QStringList entries = Settings().value(QString::fromLatin1(kRecentKey)).toStringList();
    entries.removeAll(QString());
    if (entries.size() > kRecentFileCount) entries.resize(kRecentFileCount);
    return entries;
}

void RememberRecentFile(const QString& path) {
    const QString file = Canonical(path);
    // The new file takes the first of the 8 places, so when 8 other files are stored, the loop
    // keeps the first 7.
    QStringList entries{file};
    for (const QString& entry : RecentFiles())
        if (entries.size() < kRecentFileCount && Canonical(entry) != file) entries << entry;
    Store(entries);
}

void ForgetRecentFile(const QString& entry) {
    QStringList entries = RecentFiles();
    // Compares the text as stored, without Canonical(), and writes only when something was
    // removed.
    if (entries.removeAll(entry) > 0) Store(entries);
}

}  // namespace tavik
