/*
 * Asks for the build options in a small modal form, then for the ROM's path. ChooseCartridge runs
 * both in that order: the form's widgets hold the choices while it is open, options() turns them
 * into a CartridgeOptions after OK, and the save chooser follows. Nothing is built or written
 * here; the caller gets the two results.
 */
#include "cartridge/CartridgeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "view/DialogButtons.h"
#include "view/Fonts.h"
#include "view/Labels.h"

namespace tavik {

CartridgeDialog::CartridgeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("BuildCartridge"));
    setWindowTitle(QStringLiteral("Build Cartridge"));
    setFont(WindowFont());  // in pixels, like the fixed layout
    setModal(true);
    setFixedSize(281, 129);

    auto* machineLabel = AddLabel(this, "lblMachine", QStringLiteral("&Machine:"), {16, 16, 89, 21});
    machine_ = new QComboBox(this);
    machine_->setObjectName(QStringLiteral("cboMachine"));
    machine_->setGeometry(112, 16, 153, 21);
    // options() reads this box by position, so MSX must stay second.
    machine_->addItems({QStringLiteral("ColecoVision"), QStringLiteral("MSX")});
    machineLabel->setBuddy(machine_);

    auto* compressionLabel = AddLabel(this, "lblCompression", QStringLiteral("&Compression:"), {16, 44, 89, 21});
    compression_ = new QComboBox(this);
    compression_->setObjectName(QStringLiteral("cboCompression"));
    compression_->setGeometry(112, 44, 153, 21);
    compression_->addItems({QStringLiteral("None"), QStringLiteral("RLE"), QStringLiteral("ZX0")});
    compressionLabel->setBuddy(compression_);

    sprites_ = new QCheckBox(QStringLiteral("Show the sprites"), this);
    sprites_->setObjectName(QStringLiteral("chkSprites"));
    sprites_->setGeometry(16, 72, 249, 21);

    AddOkCancel(this, {104, 98});
}

CartridgeOptions CartridgeDialog::options() const {
    CartridgeOptions options;
    // Any index but 1, including the -1 of an empty selection, gives ColecoVision.
    options.machine = machine_->currentIndex() == 1 ? CartridgeMachine::Msx : CartridgeMachine::Coleco;
    static constexpr TableEncoding kCompressions[] = {TableEncoding::Plain, TableEncoding::Rle,
                                                            TableEncoding::Zx0};
    // kCompressions follows the order of the items in cboCompression, so index 2, "ZX0", gives
    // TableEncoding::Zx0. The max turns an index of -1 into the first entry.
    options.compression = kCompressions[std::max(0, compression_->currentIndex())];
    options.sprites = sprites_->isChecked();
    return options;
}

ChooserOptions SaveRomOptions() {
    return SaveChooserOptions(QStringLiteral("SaveAsROMFile"), QStringLiteral("Build Cartridge"), QStringLiteral(".rom"),
                              QStringLiteral("Do you want to replace this ROM file"));
}

bool ChooseCartridge(QWidget* parent, std::string& romPath, CartridgeOptions& options) {
    CartridgeDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Stored before the chooser runs: when only the chooser is cancelled, the result is false but
    // options has already changed. Cancelling the first dialog leaves both arguments as they were.
    options = dialog.options();
    return RunChooser(SaveRomOptions(), romPath, parent);
}

}  // namespace tavik
