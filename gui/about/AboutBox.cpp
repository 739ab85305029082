/*
 * Builds a fixed-size modal dialog from child widgets at set pixel positions and paints a
 * separator line between its upper and lower parts. The constructor creates and wires the widgets
 * first, then fills in the texts. OK accepts the dialog, while the other button searches the PATH
 * through an ordered list of program names, starts the first one found and shows a warning if that
 * fails.
 */
#include "about/AboutBox.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "icon/AppIcon.h"
#include "view/Fonts.h"
#include "view/MessageBoxes.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// The parent owns the label and deletes it. The alignment replaces Qt's default vertical centring,
// so text starts at the top of its rectangle.
QLabel* AddLabel(QWidget* parent, const char* name, QRect geometry, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

// The program's icon at 32 pixels, centred in the 36 x 36 picture; the
// margin and the icon's own transparent pixels show the box behind.
QPixmap ProgramIcon() {
    QImage picture(36, 36, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the margin would show garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // An offset of 2 centres the icon: (36 - 32) / 2.
    painter.drawImage(2, 2, AppIconImage(32));
    // The painter must release the picture before it is converted below.
    painter.end();
    return QPixmap::fromImage(picture);
}

// For a caption wider than its button in the window font.
QFont NarrowFont() {
    QFont font = SmallWindowFont();
    font.setStretch(QFont::Condensed);
    return font;
}

}  // namespace

const QStringList& SystemInfoPrograms() {
    // The order is the preference: with several installed, the earliest entry wins. The list is
    // built on the first call and lives on, so the returned reference stays valid.
    static const QStringList programs = {
        QStringLiteral("hardinfo2"),   QStringLiteral("hardinfo"),           QStringLiteral("kinfocenter"),
        QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"), QStringLiteral("xfce4-taskmanager"),
        QStringLiteral("lxtask"),
    };
    return programs;
}

QString FindSystemInfoProgram() {
    for (const QString& name : SystemInfoPrograms())
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty()) return path;
    return {};
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setFont(WindowFont());
    setModal(true);
    setFixedSize(382, 237);
    move(156, 129);

    auto* icon = AddLabel(this, "picIcon", {16, 16, 36, 36});
    icon->setPixmap(ProgramIcon());
    auto* title = AddLabel(this, "lblTitle", {70, 16, 259, 32});
    QFont titleFont = WindowFont();
    // Sized in pixels, not points, so the title keeps fitting its 32-pixel-high label at any
    // screen resolution setting.
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* version = AddLabel(this, "lblVersion", {70, 52, 259, 15});
    auto* description = AddLabel(this, "lblDescription", {70, 75, 259, 78});
    auto* disclaimer = AddLabel(this, "lblDisclaimer", {17, 175, 258, 55});
    disclaimer->setWordWrap(true);

    auto* ok = AddButton(this, "cmdOK", QStringLiteral("OK"), {283, 175, 84, 23});
    ok->setDefault(true);  // Enter; Escape closes the dialog as well
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* sysInfo = AddButton(this, "cmdSysInfo", QStringLiteral("&System Info..."), {284, 205, 83, 23});
    sysInfo->setFont(NarrowFont());
    // An auto-default button takes over Enter while it has the focus; with this off, Enter still
    // means OK and Space presses this button.
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &AboutBox::startSystemInfo);

    // The texts, set as the box opens.
    setWindowTitle(QStringLiteral("About ") + kApplicationTitle);
    title->setText(kApplicationTitle);
    version->setText(QStringLiteral("Version " TAVIK_VERSION));
    description->setText(QStringLiteral("Simple ColecoVision Graphics Editor\nOnly Screen Mode 1 Graphics"));
    disclaimer->setText(QStringLiteral("Warning: This program is not newbie user proof."));
    ok->setFocus();
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The etched separator: grey over a two-pixel white line.
    QPainter painter(this);
    painter.scale(ZoomOf(this), ZoomOf(this));  // drawn at zoom 1, enlarged with the window
    // The line runs from y 163 to 165, in the gap between the description, which ends at 153, and
    // the disclaimer, which starts at 175.
    painter.fillRect(6, 163, 372, 1, QColor(128, 128, 128));
    painter.fillRect(6, 164, 372, 2, Qt::white);
}

void AboutBox::startSystemInfo() {
    const QString program = FindSystemInfoProgram();
    // An empty path skips the start, so a missing program and a failed start give the same
    // warning. The program runs detached and outlives the editor.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ShowWarning(this, QStringLiteral("System Information Is Unavailable At This Time"), kApplicationTitle);
}

}  // namespace tavik
