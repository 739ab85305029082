/*
 * Finds the print module in a list of folders, loads it at run time and hands out the function
 * table it exports. One ModuleState holds the folder list, the loaded libraries and the table; the
 * first successful OpenPrinterAccess stores the table, and later calls return it without
 * searching. A failure stores no table, so the next call searches again.
 */
#include "print/PrinterAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <memory>
#include <vector>

namespace tavik {

namespace {

struct ModuleState {
    QStringList folders = DefaultPrinterModuleFolders();
    const PrinterAccess* access = nullptr;
    // Every module opened, never unloaded: Qt's print plugins stay in use.
    std::vector<std::unique_ptr<QLibrary>> libraries;
};

// Built on first use, because the default folders come from applicationDirPath(), which needs the
// QCoreApplication to exist.
ModuleState& State() {
    static ModuleState state;
    return state;
}

const QString kModuleName = QStringLiteral(TAVIK_PRINT_MODULE_NAME);

}  // namespace

QStringList PrinterModuleFolders(const QString& executableFolder) {
    return {executableFolder, QDir::cleanPath(executableFolder + QStringLiteral("/" TAVIK_PRINT_MODULE_DIR))};
}

QStringList DefaultPrinterModuleFolders() { return PrinterModuleFolders(QCoreApplication::applicationDirPath()); }

void SetPrinterModuleFolders(const QStringList& folders) {
    State().folders = folders;
    // Drops the table but leaves the libraries loaded, so pointers handed out earlier stay valid.
    State().access = nullptr;
}

const PrinterAccess* OpenPrinterAccess(QString* error) {
    ModuleState& state = State();
    if (state.access) return state.access;
    QString path;
    // The first folder holding the file wins, even if that file then fails to load.
    for (const QString& folder : state.folders) {
        const QString candidate = QDir(folder).filePath(kModuleName);
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot print: the print module %1 was not found in %2")
                         .arg(kModuleName, state.folders.join(QStringLiteral(", ")));
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        if (error)
            *error = QStringLiteral("Cannot print: the print module %1 could not be loaded (%2)").arg(path, library->errorString());
        return nullptr;
    }
    using Entry = const PrinterAccess* (*)();
    const auto entry = reinterpret_cast<Entry>(library->resolve(TAVIK_PRINTER_ACCESS_ENTRY));
    // Kept even if the entry is refused below, since the library is loaded by now.
    state.libraries.push_back(std::move(library));
    const PrinterAccess* access = entry ? entry() : nullptr;
    if (!access || !access->defaultPrinter || !access->openPrinter) {
        if (error) *error = QStringLiteral("Cannot print: %1 is not the print module of this version of TAVIK").arg(path);
        return nullptr;
    }
    state.access = access;
    return access;
}

}  // namespace tavik
