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

}  // namespace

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
    rle_ = new QCheckBox(QStringLiteral("Using RLE compression for the screen and pattern tables"), this);
    rle_->setObjectName(QStringLiteral("RLE"));
    rle_->setGeometry(16, 296, 401, 17);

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
    // The captions take the small font, the values the window font (9.75
    // points at 96 dpi); a caption wider than its place runs on to the right,
    // where nothing lies before the scroll bars.
    for (auto [name, text, geometry] : {std::tuple{"Label2", "Screen lines encoding range", QRect(16, 392, 145, 17)},
                                        {"Label3", "Start :", QRect(16, 416, 33, 17)},
                                        {"Label4", "End :", QRect(16, 464, 33, 17)}}) {
        QLabel* caption = AddLabel(this, name, QString::fromLatin1(text), geometry);
        caption->setFont(SmallWindowFont());
        caption->resize(std::max(geometry.width(), caption->fontMetrics().horizontalAdvance(caption->text())), geometry.height());
    }
    start_ = AddLineBar(this, "HScroll1", 416, 0);
    startValue_ = AddLabel(this, "l_HScroll1", QStringLiteral("0"), {200, 440, 33, 17});
    end_ = AddLineBar(this, "HScroll2", 464, kScreenRows - 1);
    endValue_ = AddLabel(this, "l_HScroll2", QStringLiteral("23"), {200, 488, 33, 17});
    for (QLabel* value : {startValue_, endValue_}) {
        value->setAlignment(Qt::AlignCenter);
        value->setFont(WindowFont());
    }

    connect(start_, &QScrollBar::valueChanged, this, &Export2CDialog::onStartMoved);
    connect(end_, &QScrollBar::valueChanged, this, &Export2CDialog::onEndMoved);
    // The stored range; a value that moves a bar shows in its label.
    start_->setValue(paths.StartLine);
    end_->setValue(paths.EndLine);
}

bool Export2CDialog::rle() const { return rle_->isChecked(); }
int Export2CDialog::startLine() const { return start_->value(); }
int Export2CDialog::endLine() const { return end_->value(); }

void Export2CDialog::showMoreOptions() {
    moreOptions_->setEnabled(false);
    // The window system's frame is part of the outer height.
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), ZoomOf(this) * (kMoreOptionsOuterHeight - frame));
}

void Export2CDialog::onStartMoved(int value) {
    if (end_->value() < value) end_->setValue(value);
    startValue_->setText(MovedValueText(value));
}

void Export2CDialog::onEndMoved(int value) {
    if (value < start_->value()) start_->setValue(value);
    endValue_->setText(MovedValueText(value));
}

bool Export2C(QWidget* parent, SharedPaths& paths) {
    Export2CDialog dialog(paths, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    paths.CPath = dialog.chosenPath().toStdString();
    paths.RleFlag = dialog.rle();
    paths.StartLine = dialog.startLine();
    paths.EndLine = dialog.endLine();
    return true;
}

bool Export2ASM(QWidget* parent, SharedPaths& paths) { return RunChooser(Export2AsmOptions(), paths.AsmPath, parent); }

}  // namespace tavik
