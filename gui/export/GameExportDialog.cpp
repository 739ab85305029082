/*
 * Asks for the choices of a game export in one dialog, then for the file to write. The dialog
 * opens with the choices stored last time; accept() checks the prefix and stores them again, and
 * ChooseGameExport() hands them to its caller after dropping what assembler source has no use for.
 * Combo box items, enumerators and stored numbers are tied together by the order of three arrays.
 * Greyed controls keep their values, so a change of language and back loses nothing.
 */
#include "export/GameExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>
#include <iterator>

#include "view/Fonts.h"
#include "view/Labels.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

// The order is that of the combo boxes' items and of the numbers in the settings: moving a value
// here changes what an item and an already stored number mean.
constexpr GameLanguage kLanguages[] = {GameLanguage::C, GameLanguage::Asm};
constexpr AsmSyntax kSyntaxes[] = {AsmSyntax::Classic, AsmSyntax::Sdas, AsmSyntax::Pasmo, AsmSyntax::Z80asm};
constexpr TableEncoding kCompressions[] = {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0};

// The item of value in a combo box filled in the order of values, or 0.
template <typename T, std::size_t N>
int IndexOf(const T (&values)[N], T value) {
    const auto found = std::find(std::begin(values), std::end(values), value);
    return found == std::end(values) ? 0 : int(found - std::begin(values));
}
template <typename T, std::size_t N>
T ValueAt(const T (&values)[N], int index) {
    // An index of -1, a combo box without a current item, gives the first value; 9 in an array of
    // four gives the last.
    return values[std::clamp(index, 0, int(N) - 1)];
}

// The names are given here, so the place does not depend on what the application has set.
// QSettings cannot be copied; the object is built straight in the caller's variable.
QSettings Choices() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

// The stored choices by their item numbers, so that a value no item has reads as the first.
GameExportOptions StoredChoices() {
    const QSettings settings = Choices();
    const auto number = [&](const char* key, int fallback) {
        // A missing key gives the fallback, but text that is no number gives 0.
        return settings.value(QStringLiteral("GameExport/") + QLatin1String(key), fallback).toInt();
    };
    GameExportOptions options;
    options.language = ValueAt(kLanguages, number("language", 0));
    options.syntax = ValueAt(kSyntaxes, number("syntax", 0));
    options.encoding = ValueAt(kCompressions, number("compression", 0));
    options.constant = settings.value(QStringLiteral("GameExport/const"), true).toBool();
    options.header = settings.value(QStringLiteral("GameExport/header"), true).toBool();
    const QString prefix = settings.value(QStringLiteral("GameExport/prefix")).toString();
    // A stored prefix that is no name is passed over, and the default of GameExportOptions stays.
    if (IsNamePrefix(prefix.toStdString())) options.prefix = prefix.toStdString();
    options.startLine = number("startLine", 0);
    options.endLine = number("endLine", kScreenRows - 1);
    // The stored lines can be any numbers, so they go through here before the spin boxes see them.
    CorrectLineRange(options.startLine, options.endLine);
    return options;
}

// Writes the item numbers StoredChoices() reads, under the same keys: a key changed in one must be
// changed in the other.
void StoreChoices(const GameExportOptions& options) {
    QSettings settings = Choices();
    settings.beginGroup(QStringLiteral("GameExport"));
    settings.setValue(QStringLiteral("language"), IndexOf(kLanguages, options.language));
    settings.setValue(QStringLiteral("syntax"), IndexOf(kSyntaxes, options.syntax));
    settings.setValue(QStringLiteral("compression"), IndexOf(kCompressions, options.encoding));
    settings.setValue(QStringLiteral("const"), options.constant);
    settings.setValue(QStringLiteral("header"), options.header);
    settings.setValue(QStringLiteral("prefix"), QString::fromStdString(options.prefix));
    settings.setValue(QStringLiteral("startLine"), options.startLine);
    settings.setValue(QStringLiteral("endLine"), options.endLine);
}

QComboBox* AddCombo(QWidget* parent, const char* labelName, const QString& caption, const char* name, int y,
                    const QStringList& items) {
    QLabel* label = AddLabel(parent, labelName, caption, {16, y, 97, 21});
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(120, y, 185, 21);
    combo->addItems(items);
    // The letter after & in the caption, with Alt, moves the focus to the combo box.
    label->setBuddy(combo);
    return combo;
}

QSpinBox* AddLineBox(QWidget* parent, const char* name, int x) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, 184, 57, 21);
    // setValue() clamps to this range too, so no line beyond the screen can be shown or returned.
    box->setRange(0, kScreenRows - 1);
    return box;
}

}  // namespace

GameExportDialog::GameExportDialog(bool project, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      project_(project) {
    setObjectName(QStringLiteral("ExportForGame"));
    setWindowTitle(QStringLiteral("Export for Game"));
    setFont(WindowFont());  // in pixels, like the fixed layout
    setModal(true);
    setFixedSize(321, 247);

    language_ = AddCombo(this, "lblLanguage", QStringLiteral("&Language:"), "cboLanguage", 16,
                         {QStringLiteral("C"), QStringLiteral("Assembler")});
    syntax_ = AddCombo(this, "lblSyntax", QStringLiteral("S&yntax:"), "cboSyntax", 44,
                       {QStringLiteral("Classic (.byte)"), QStringLiteral("sdas (sdcc)"), QStringLiteral("pasmo"),
                        QStringLiteral("z80asm")});
    compression_ = AddCombo(this, "lblCompression", QStringLiteral("&Compression:"), "cboCompression", 72,
                            {QStringLiteral("None"), QStringLiteral("RLE"), QStringLiteral("ZX0")});

    constant_ = new QCheckBox(QStringLiteral("C&onst arrays, kept in ROM"), this);
    constant_->setObjectName(QStringLiteral("chkConst"));
    constant_->setGeometry(16, 100, 289, 21);

    QLabel* prefixLabel = AddLabel(this, "lblPrefix", QStringLiteral("&Prefix:"), {16, 128, 97, 21});
    prefix_ = new QLineEdit(this);
    prefix_->setObjectName(QStringLiteral("txtPrefix"));
    prefix_->setGeometry(120, 128, 185, 21);
    prefixLabel->setBuddy(prefix_);

    header_ = new QCheckBox(QStringLiteral("&Header file (.h) named after the C file"), this);
    header_->setObjectName(QStringLiteral("chkHeader"));
    header_->setGeometry(16, 156, 289, 21);

    QLabel* linesLabel = AddLabel(this, "lblLines", QStringLiteral("Screen &lines:"), {16, 184, 97, 21});
    start_ = AddLineBox(this, "spnStart", 120);
    AddLabel(this, "lblTo", QStringLiteral("to"), {184, 184, 25, 21})->setAlignment(Qt::AlignCenter);
    end_ = AddLineBox(this, "spnEnd", 216);
    linesLabel->setBuddy(start_);
    // The tip says why updateEnabled() leaves the two boxes greyed; Qt shows tips on disabled
    // widgets too.
    if (project_)
        for (QWidget* control : std::initializer_list<QWidget*>{linesLabel, start_, end_})
            control->setToolTip(QStringLiteral("A project's screens are written whole."));
    // Start never after End: moving one past the other takes it along.
    connect(start_, &QSpinBox::valueChanged, this, [this](int value) {
        // With start moved to 12 and end at 8, end becomes 12; its own handler then finds 12 < 12
        // false, and the two stop calling each other.
        if (end_->value() < value) end_->setValue(value);
    });
    connect(end_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value < start_->value()) start_->setValue(value);
    });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(144, 216, 77, 23);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &GameExportDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(228, 216, 77, 23);
    // Keeps Cancel from taking over as the default button when it gets the focus.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(language_, &QComboBox::currentIndexChanged, this, &GameExportDialog::updateEnabled);
    // Last, once the controls and their connections exist, since it fills the controls.
    showChoices(StoredChoices());
}

void GameExportDialog::showChoices(const GameExportOptions& options) {
    language_->setCurrentIndex(IndexOf(kLanguages, options.language));
    syntax_->setCurrentIndex(IndexOf(kSyntaxes, options.syntax));
    compression_->setCurrentIndex(IndexOf(kCompressions, options.encoding));
    constant_->setChecked(options.constant);
    prefix_->setText(QString::fromStdString(options.prefix));
    header_->setChecked(options.header);
    // End first: from 0 and 0, a range of 5 to 20 then lets start find room, and its handler pulls
    // nothing along.
    end_->setValue(options.endLine);
    start_->setValue(options.startLine);
    // Called outright, as setCurrentIndex() sends no signal when the language is already the
    // current item.
    updateEnabled();
}

void GameExportDialog::updateEnabled() {
    // The assembler source has its syntax; const, the header and the line
    // range are the C file's, and the line range a graphics set's alone.
    const bool c = language_->currentIndex() == IndexOf(kLanguages, GameLanguage::C);
    syntax_->setEnabled(!c);
    for (QWidget* control : std::initializer_list<QWidget*>{constant_, header_}) control->setEnabled(c);
    for (QWidget* control : std::initializer_list<QWidget*>{start_, end_}) control->setEnabled(c && !project_);
}

// Reads the greyed controls as well: accept() stores these choices whole, so picking assembler
// once does not lose the C ones.
GameExportOptions GameExportDialog::options() const {
    GameExportOptions options;
    options.language = ValueAt(kLanguages, language_->currentIndex());
    options.syntax = ValueAt(kSyntaxes, syntax_->currentIndex());
    options.encoding = ValueAt(kCompressions, compression_->currentIndex());
    options.constant = constant_->isChecked();
    options.prefix = prefix_->text().toStdString();
    options.header = header_->isChecked();
    options.startLine = start_->value();
    options.endLine = end_->value();
    return options;
}

void GameExportDialog::accept() {
    const GameExportOptions chosen = options();
    if (!IsNamePrefix(chosen.prefix)) {
        // Returning without QDialog::accept() keeps the dialog open with nothing stored.
        ShowWarning(this, QStringLiteral("The prefix \"%1\" is not a name: use letters, digits and _, not first a digit.")
                              .arg(prefix_->text()));
        prefix_->setFocus();
        return;
    }
    // Stored before the file is chosen, so the choices are remembered even if the file chooser is
    // then cancelled.
    StoreChoices(chosen);
    QDialog::accept();
}

ChooserOptions GameExportChooserOptions(GameLanguage language) {
    const bool c = language == GameLanguage::C;
    return SaveChooserOptions(QStringLiteral("ExportForGameFile"), QStringLiteral("Export for Game"),
                              c ? QStringLiteral(".c") : QStringLiteral(".asm"),
                              c ? QStringLiteral("Do you want to replace this C file")
                                : QStringLiteral("Do you want to replace this ASM file"),
                              QStringLiteral("Export"));
}

bool ChooseGameExport(QWidget* parent, std::string& path, GameExportOptions& options, bool project) {
    GameExportDialog dialog(project, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's options change here even when the file chooser is then cancelled; they count as
    // confirmed only when the result is true.
    options = dialog.options();
    // The assembler source carries none of the C choices.
    if (options.language == GameLanguage::Asm) {
        // The settings keep the C choices: only the copy handed to the caller is reset, to no
        // const, no header and the full range of lines.
        options.constant = options.header = false;
        options.startLine = 0;
        options.endLine = kScreenRows - 1;
    }
    // The language chosen decides the file's extension and the question about replacing it.
    return RunChooser(GameExportChooserOptions(options.language), path, parent);
}

}  // namespace tavik
