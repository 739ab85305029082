// The File menu's Build Cartridge: the options and the save chooser, then the
// core's builder (the same as tavik-cli rom's) and the crash-safe writer. A
// refused image or a failed write is shown and writes nothing; what the
// image leaves out is told after it is written, and where it went in the
// status bar.
#include "cartridge/CartridgeDialog.h"
#include "editor/MainWindow.h"
#include "files/FileIo.h"
#include "view/MessageBoxes.h"

namespace tavik {

void MainWindow::buildCartridge() {
    CartridgeOptions options;
    if (!ChooseCartridge(this, romPath_, options) || romPath_.empty()) return;
    const CartridgeImage image = BuildCartridge(session_.set, options);
    if (!image.refusal.empty()) {
        ShowWarning(this, QStringLiteral("Cannot build the cartridge: %1").arg(QString::fromStdString(image.refusal)));
        return;
    }
    std::string error;
    if (!WriteFileAtomically(romPath_, std::string(image.bytes.begin(), image.bytes.end()), &error)) {
        ShowWarning(this, QString::fromStdString(error));
        return;
    }
    showWritten(QStringLiteral("Cartridge written: %1").arg(QString::fromStdString(romPath_)));
    for (const std::string& warning : image.warnings) {
        QString text = QString::fromStdString(warning);
        text[0] = text[0].toUpper();
        ShowWarning(this, text + QLatin1Char('.'));
    }
}

}  // namespace tavik
