#pragma once
// "Export for Game": the language (C, or assembler with its syntax), the
// compression, const, the name prefix, the C header and the encoded screen
// lines, opening at the choices last confirmed with OK (QSettings); then the
// save chooser for the ".c" or ".asm" file. A project's screens are written
// whole: its dialog keeps the line range disabled.

#include <QDialog>
#include <string>

#include "export/GameExport.h"
#include "files/ChooserDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tavik {

class GameExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit GameExportDialog(bool project, QWidget* parent = nullptr);
    GameExportOptions options() const;

    // A prefix that is not a name prefix is told and keeps the dialog open;
    // otherwise the choices are stored and the dialog accepts.
    void accept() override;

private:
    void showChoices(const GameExportOptions& options);
    void updateEnabled();

    QComboBox* language_ = nullptr;
    QComboBox* syntax_ = nullptr;
    QComboBox* compression_ = nullptr;
    QCheckBox* constant_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QCheckBox* header_ = nullptr;
    QSpinBox* start_ = nullptr;
    QSpinBox* end_ = nullptr;
    bool project_ = false;
};

ChooserOptions GameExportChooserOptions(GameLanguage language);

// The options dialog, then the save chooser (which starts in the folder of
// path and stores the chosen path there). True when both were confirmed.
// project: the export is of a project, which has no line range.
bool ChooseGameExport(QWidget* parent, std::string& path, GameExportOptions& options, bool project = false);

}  // namespace tavik
