#include "export/ExportDialogs.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <tuple>

#include "model/GraphicsSet.h"
#include "view/DialogButtons.h"
#include "view/Fonts.h"
#include "view/Labels.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// A horizontal bar that takes the focus and whose arrow keys move it the way
// they point: Qt's horizontal scroll bars invert them (Right lowers the value).
class LineBar : public QScrollBar {
public:
    explicit LineBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Right && event->modifiers() == Qt::NoModifier)
            triggerAction(SliderSingleStepAdd);
        else if (event->key() == Qt::Key_Left && event->modifiers() == Qt::NoModifier)
            triggerAction(SliderSingleStepSub);
        else
            QScrollBar::keyPressEvent(event);
    }
};

QScrollBar* AddLineBar(QWidget* parent, const char* name, int y, int value) {
    auto* bar = new LineBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(56, y, 353, 17);
    bar->setRange(0, kScreenRows - 1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(value);
    return bar;
}

// The width a push button needs for its caption within the style's margins.
int CaptionWidth(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle* style = button->style();
    return button->fontMetrics().horizontalAdvance(button->text()) + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
}

// The value as the range labels show it once it has moved: after one blank.
QString MovedValueText(int value) { return QStringLiteral(" %1").arg(value); }

QCheckBox* AddRleBox(QWidget* parent, int y) {
    auto* rle = new QCheckBox(QStringLiteral("Using RLE compression for the screen and pattern tables"), parent);
    rle->setObjectName(QStringLiteral("RLE"));
    rle->setGeometry(16, y, 401, 17);
    return rle;
}

}  // namespace

ScreenLineRange AddLineRange(QWidget* parent, int top, const SharedPaths& paths) {
    // The captions take the small font, the values the window font (9.75
    // points at 96 dpi); a caption wider than its place runs on to the right,
    // where nothing lies before the scroll bars.
    for (auto [name, text, geometry] : {std::tuple{"Label2", "Screen lines encoding range", QRect(16, top, 145, 17)},
                                        {"Label3", "Start :", QRect(16, top + 24, 33, 17)},
                                        {"Label4", "End :", QRect(16, top + 72, 33, 17)}}) {
        QLabel* caption = AddLabel(parent, name, QString::fromLatin1(text), geometry);
        caption->setFont(SmallWindowFont());
        caption->resize(std::max(geometry.width(), caption->fontMetrics().horizontalAdvance(caption->text())), geometry.height());
    }
    ScreenLineRange range;
    range.start = AddLineBar(parent, "HScroll1", top + 24, 0);
    range.startValue = AddLabel(parent, "l_HScroll1", QStringLiteral("0"), {200, top + 48, 33, 17});
    range.end = AddLineBar(parent, "HScroll2", top + 72, kScreenRows - 1);
    range.endValue = AddLabel(parent, "l_HScroll2", QStringLiteral("23"), {200, top + 96, 33, 17});
    for (QLabel* value : {range.startValue, range.endValue}) {
        value->setAlignment(Qt::AlignCenter);
        value->setFont(WindowFont());
    }

    QObject::connect(range.start, &QScrollBar::valueChanged, parent, [range](int value) {
        if (range.end->value() < value) range.end->setValue(value);
        range.startValue->setText(MovedValueText(value));
    });
    QObject::connect(range.end, &QScrollBar::valueChanged, parent, [range](int value) {
        if (value < range.start->value()) range.start->setValue(value);
        range.endValue->setText(MovedValueText(value));
    });
    // The stored range; a value that moves a bar shows in its label.
    range.start->setValue(paths.StartLine);
    range.end->setValue(paths.EndLine);
    return range;
}

ChooserOptions Export2COptions() {
    ChooserOptions options = SaveChooserOptions(QStringLiteral("Export2C"), QStringLiteral("Export to C file"), QStringLiteral(".c"),
                                                QStringLiteral("Do you want to replace this C file"), QStringLiteral("Export"),
                                                {427, 387});
    options.left = 8;
    options.nameRowTop = 328;
    return options;
}

ChooserOptions Export2AsmOptions() {
    ChooserOptions options = SaveChooserOptions(QStringLiteral("Export2ASM"), QStringLiteral("Export to ASM file"),
                                                QStringLiteral(".asm"), QStringLiteral("Do you want to replace this ASM file"),
                                                QStringLiteral("Export"), {441, 316});
    options.nameRowTop = 288;
    return options;
}

Export2CDialog::Export2CDialog(const SharedPaths& paths, QWidget* parent)
    : ChooserDialog(Export2COptions(), paths.CPath, parent) {
    rle_ = AddRleBox(this, 296);

    moreOptions_ = new QPushButton(QStringLiteral("More options ->"), this);
    moreOptions_->setObjectName(QStringLiteral("cmd_moreoptions"));
    moreOptions_->setGeometry(328, 360, 89, 25);
    moreOptions_->setAutoDefault(false);
    // The small font, and where the caption still needs more room the button
    // grows to the left, its right edge in place: nothing else is on its row.
    moreOptions_->setFont(SmallWindowFont());
    if (const int needed = CaptionWidth(moreOptions_); needed > moreOptions_->width())
        moreOptions_->setGeometry(417 - needed, 360, needed, 25);
    connect(moreOptions_, &QPushButton::clicked, this, &Export2CDialog::showMoreOptions);

    // Below the client area until "More options ->" makes the window taller.
    range_ = AddLineRange(this, 392, paths);
}

bool Export2CDialog::rle() const { return rle_->isChecked(); }
int Export2CDialog::startLine() const { return range_.start->value(); }
int Export2CDialog::endLine() const { return range_.end->value(); }

void Export2CDialog::showMoreOptions() {
    moreOptions_->setEnabled(false);
    // The window system's frame is part of the outer height.
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), ZoomOf(this) * (kMoreOptionsOuterHeight - frame));
}

Export2COptionsDialog::Export2COptionsDialog(const SharedPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Export2COptions"));
    setWindowTitle(QStringLiteral("Export to C file"));
    setFont(WindowFont());  // in pixels, like the fixed layout
    setModal(true);
    setFixedSize(433, 209);
    rle_ = AddRleBox(this, 16);
    range_ = AddLineRange(this, 48, paths);
    AddOkCancel(this, {256, 176});
}

bool Export2COptionsDialog::rle() const { return rle_->isChecked(); }
int Export2COptionsDialog::startLine() const { return range_.start->value(); }
int Export2COptionsDialog::endLine() const { return range_.end->value(); }

namespace {

template <typename Dialog>
void StoreExportChoices(const Dialog& dialog, SharedPaths& paths) {
    paths.RleFlag = dialog.rle();
    paths.StartLine = dialog.startLine();
    paths.EndLine = dialog.endLine();
}

}  // namespace

bool Export2C(QWidget* parent, SharedPaths& paths) {
    if (SystemFileDialogs()) {
        // The desktop's dialog cannot hold the options: they come first.
        Export2COptionsDialog options(paths, parent);
        if (options.exec() != QDialog::Accepted || !RunChooser(Export2COptions(), paths.CPath, parent)) return false;
        StoreExportChoices(options, paths);
        return true;
    }
    Export2CDialog dialog(paths, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    paths.CPath = dialog.chosenPath().toStdString();
    StoreExportChoices(dialog, paths);
    return true;
}

bool Export2ASM(QWidget* parent, SharedPaths& paths) { return RunChooser(Export2AsmOptions(), paths.AsmPath, parent); }

}  // namespace tavik
