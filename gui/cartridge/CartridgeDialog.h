#pragma once
// "Build Cartridge": the machine, the compression and whether to show the
// sprites, all at their first choice each time it opens; then the save
// chooser for the ".rom" file.

#include <QDialog>
#include <string>

#include "cartridge/Cartridge.h"
#include "files/ChooserDialog.h"

class QCheckBox;
class QComboBox;

namespace tavik {

class CartridgeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CartridgeDialog(QWidget* parent = nullptr);
    CartridgeOptions options() const;

private:
    QComboBox* machine_ = nullptr;
    QComboBox* compression_ = nullptr;
    QCheckBox* sprites_ = nullptr;
};

ChooserOptions SaveRomOptions();

// The options dialog, then the save chooser (which starts in the folder of
// romPath and stores the chosen path there). True when both were confirmed.
bool ChooseCartridge(QWidget* parent, std::string& romPath, CartridgeOptions& options);

}  // namespace tavik
