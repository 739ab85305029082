// The parts the widget style draws by its own metrics, at the zoom: check-box
// indicators, combo-box and scroll-bar buttons, menu check items, tooltips.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOption>
#include <QToolTip>

#include "GuiTestSupport.h"
#include "cartridge/CartridgeDialog.h"
#include "export/ExportDialogs.h"
#include "view/Zoom.h"

namespace tavik::testing {

namespace {

class ZoomStyleGui : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear();
        SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 8000, 8000); });
    }
    void TearDown() override {
        QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear();
        SetAvailableAreaLookup({});
        SetDialogZoom(1);
    }
};

void ChooseZoom(MainWindow& window, int k) {
    Child<QAction>(window, QStringLiteral("zoom%1").arg(k).toLatin1())->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window.zoom(), k);
}

QRect Times(QRect rect, int k) { return {rect.topLeft() * k, rect.size() * k}; }

// What the style gives the parts of real dialogs' controls.
struct Parts {
    QRect spritesIndicator;  // Build Cartridge's "Show the sprites"
    QRect spritesBox;
    QRect machineArrow;  // its Machine combo box
    QRect rleIndicator;  // Export to C's RLE box
    QRect rleBox;
    QRect startAddLine;  // the right arrow of a scroll bar under "More options ->"
    bool operator==(const Parts&) const = default;
};

QRect Indicator(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

Parts DialogParts(MainWindow& window) {
    Parts parts;
    CartridgeDialog cartridge(&window);
    cartridge.show();
    auto* sprites = cartridge.findChild<QCheckBox*>();
    parts.spritesIndicator = Indicator(sprites);
    parts.spritesBox = sprites->rect();
    auto* machine = cartridge.findChild<QComboBox*>();
    QStyleOptionComboBox combo;
    combo.initFrom(machine);
    parts.machineArrow = machine->style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, machine);

    Export2CDialog exporter(window.sharedPaths(), &window);
    exporter.show();
    auto* rle = exporter.findChild<QCheckBox*>();
    parts.rleIndicator = Indicator(rle);
    parts.rleBox = rle->rect();
    QScrollBar* bar = nullptr;
    for (QScrollBar* candidate : exporter.findChildren<QScrollBar*>())
        if (candidate->orientation() == Qt::Horizontal && candidate->parentWidget() == &exporter) bar = candidate;
    if (bar) {
        QStyleOptionSlider slider;
        slider.initFrom(bar);
        slider.orientation = bar->orientation();
        slider.minimum = bar->minimum();
        slider.maximum = bar->maximum();
        slider.sliderPosition = bar->sliderPosition();
        slider.pageStep = bar->pageStep();
        parts.startAddLine = bar->style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarAddLine, bar);
    }
    return parts;
}

// The bounding box of what is drawn in the check column of a menu's check
// item (the part left of its text, right of the menu's frame), in the item.
QRect CheckColumnInk(QMenu* menu, QAction* item, int k) {
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();
    const QRect row = menu->actionGeometry(item);
    const QRgb background = image.pixel(row.left() + 3 * k, row.center().y());
    QRect ink;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left() + 3 * k; x < row.left() + 24 * k; ++x)
            if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
    return ink.translated(-row.topLeft());
}

// The picture of a menu item's row, as the menu shows it now.
QImage RowPicture(QMenu* menu, QAction* item) {
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();
    return image.copy(menu->actionGeometry(item));
}

// The columns of a row from its left end to the last one that differs from
// the background, within its left half and inside its edge lines.
int InkEnd(const QImage& row) {
    const QRgb background = row.pixel(row.width() / 2, row.height() / 2);
    int end = 0;
    for (int y = row.height() / 8; y < row.height() * 7 / 8; ++y)
        for (int x = 0; x < row.width() / 2; ++x)
            if (row.pixel(x, y) != background) end = std::max(end, x + 1);
    return end;
}

}  // namespace

// At zoom k the style's indicators and buttons of the dialogs' controls are k
// times their zoom-1 rectangles and still inside their controls; back at 1x
// they are the zoom-1 ones. A style that scales only fonts and geometry leaves
// them at the zoom-1 size; one that forgets the zoom 1 leaves them large.
TEST_F(ZoomStyleGui, DialogIndicatorsAndButtonsAreKTimesLarger) {
    auto window = ShowMainWindow();
    const Parts zoom1 = DialogParts(*window);
    ASSERT_FALSE(zoom1.spritesIndicator.isEmpty());
    ASSERT_FALSE(zoom1.machineArrow.isEmpty());
    ASSERT_FALSE(zoom1.startAddLine.isEmpty()) << "no scroll bar in Export to C";
    for (int k : {2, 3, 4}) {
        ChooseZoom(*window, k);
        const Parts zoomed = DialogParts(*window);
        EXPECT_EQ(zoomed.spritesIndicator.size(), zoom1.spritesIndicator.size() * k) << k;
        EXPECT_EQ(zoomed.rleIndicator.size(), zoom1.rleIndicator.size() * k) << k;
        EXPECT_TRUE(zoomed.spritesBox.contains(zoomed.spritesIndicator)) << k;
        EXPECT_TRUE(zoomed.rleBox.contains(zoomed.rleIndicator)) << k;
        EXPECT_EQ(zoomed.machineArrow, Times(zoom1.machineArrow, k)) << k;
        EXPECT_EQ(zoomed.startAddLine, Times(zoom1.startAddLine, k)) << k;
    }
    ChooseZoom(*window, 1);
    EXPECT_TRUE(DialogParts(*window) == zoom1);
}

// The View menu's check item draws its indicator k times as large at zoom k
// (the style draws it at a fixed size of its own), and as before at 1x. Not
// at 4x: the menu is then taller than the test screen and takes two columns.
TEST_F(ZoomStyleGui, MenuCheckIndicatorIsKTimesLarger) {
    auto window = ShowMainWindow();
    auto* menu = window->findChild<QMenu*>("Affichage");
    QAction* picks = Child<QAction>(*window, "ctrlPique");  // between two check items
    const QRect zoom1 = CheckColumnInk(menu, picks, 1);
    ASSERT_FALSE(zoom1.isEmpty());
    for (int k : {2, 3}) {
        ChooseZoom(*window, k);
        EXPECT_EQ(CheckColumnInk(menu, picks, k), Times(zoom1, k)) << k;
    }
    ChooseZoom(*window, 1);
    EXPECT_EQ(CheckColumnInk(menu, picks, 1), zoom1);
}

// An Edit menu item whose name grew after the menu was zoomed ("Undo Import
// Image") is drawn whole at every zoom: its text is the same as in the menu
// made so wide by a long item that nothing can be elided. A menu narrower
// than the zoom-1 drawing needs, at the zoom or after the name grew, elides
// the middle ("Undo I… Image").
TEST_F(ZoomStyleGui, MenuItemsAreNotElidedAtAnyZoom) {
    auto window = ShowMainWindow();
    EditorSession& session = window->session();
    auto* menu = window->findChild<QMenu*>("Edition");
    QAction* undo = Child<QAction>(*window, "Annuler");
    for (int k : {1, 2, 3, 4}) {
        session.state.Modified = false;
        window->newDocument();  // a fresh history: "&Undo" and "&Redo" alone
        ChooseZoom(*window, k);
        session.BeginStep("Import Image");
        session.set.NameTable[0][0] ^= 1;
        session.EndStep();
        window->syncViews();
        ASSERT_EQ(undo->text(), "&Undo Import Image");
        const QImage shown = RowPicture(menu, undo);
        QAction* widest = menu->addAction(QString(60, QLatin1Char('W')));
        const QImage wide = RowPicture(menu, undo);
        delete widest;
        const int text = InkEnd(wide);
        ASSERT_GT(text, 0);
        ASSERT_GE(shown.width(), text) << k;
        EXPECT_TRUE(shown.copy(0, 0, text, shown.height()) == wide.copy(0, 0, text, wide.height())) << "elided at " << k;
    }
}

// A tooltip's text is k times its zoom-1 pixel size at zoom k, and the
// zoom-1 size again at 1x.
TEST_F(ZoomStyleGui, TooltipFontFollowsTheZoom) {
    auto window = ShowMainWindow();
    auto tipFont = [&] {
        QToolTip::showText(window->mapToGlobal(QPoint(10, 10)), QStringLiteral("A tip"), window.get());
        QApplication::processEvents();
        int pixels = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) pixels = top->font().pixelSize();
        QToolTip::hideText();
        QApplication::processEvents();
        return pixels;
    };
    const int zoom1 = tipFont();
    ASSERT_EQ(zoom1, 13);
    for (int k : {2, 3, 4, 1}) {
        ChooseZoom(*window, k);
        EXPECT_EQ(tipFont(), zoom1 * k) << k;
    }
}

}  // namespace tavik::testing
