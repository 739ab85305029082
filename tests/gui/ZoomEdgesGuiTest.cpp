// The zoom at its edges: the swatches' pictures against what they must show
// (not only against zoom 1), a message box's margins, a screen exactly as
// large as a zoom's window, and a tooltip on screen while the zoom changes.

#include <QGridLayout>
#include <QMenu>
#include <QToolTip>

#include "ViewMenuTestSupport.h"
#include "view/MessageBoxes.h"
#include "view/Zoom.h"

namespace tavik::testing {

namespace {

using ZoomEdgesGui = ViewMenuGui;

// What a swatch must show at zoom k: its colour inside a one-pixel frame of
// the window's text colour on all four sides, each pixel a k x k square.
QImage SwatchPicture(const SwatchWidget& swatch, int k) {
    QImage picture(swatch.size() / k, QImage::Format_RGB32);
    picture.fill(swatch.color());
    const QRgb frame = swatch.palette().color(QPalette::WindowText).rgb();
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, 0, frame);
        picture.setPixel(x, picture.height() - 1, frame);
    }
    for (int y = 0; y < picture.height(); ++y) {
        picture.setPixel(0, y, frame);
        picture.setPixel(picture.width() - 1, y, frame);
    }
    return Enlarged(picture, k);
}

}  // namespace

// Catches a side of a swatch's frame drawn outside the swatch or not at all
// (the right one, say): the same at every zoom, so that comparing zoom k
// with zoom 1 cannot see it. Every swatch, light and dark colours alike.
TEST_F(ZoomEdgesGui, EverySwatchShowsItsColourInAWholeFrameAtEveryZoom) {
    auto window = ShowMainWindow();
    Click(*window, "cmd_show_sprite");
    const QList<SwatchWidget*> swatches = window->findChildren<SwatchWidget*>();
    ASSERT_EQ(swatches.size(), 18);
    for (int k : {1, 2, 3, 4}) {
        ChooseZoom(*window, k);
        QApplication::processEvents();
        for (SwatchWidget* swatch : swatches) {
            const std::string name = swatch->objectName().toStdString();
            ASSERT_EQ(swatch->width() % k, 0) << name;
            ASSERT_GE(swatch->width() / k, 3) << name;
            const QImage shown = swatch->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == SwatchPicture(*swatch, k)) << name << " at zoom " << k;
        }
    }
}

// Catches a message box whose margins stay at their zoom-1 width, or grow
// otherwise than k times, while its font grows: at 2x each of the four is
// twice what it is at 1x, and the text and button keep twice their distance
// from the box's left, top and bottom edges.
TEST_F(ZoomEdgesGui, MessageBoxMarginsAreTwiceAsWideAtZoom2) {
    auto window = ShowMainWindow();
    struct Seen {
        QMargins margins;
        QPoint text;  // the text label's top-left corner in the box
        int buttonGap = 0;  // from the button's bottom edge to the box's
    };
    std::map<int, Seen> seen;
    for (int k : {1, 2}) {
        ChooseZoom(*window, k);
        ModalScript script({[&seen, k](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                ADD_FAILURE() << "no message box";
                modal->close();
                return;
            }
            const QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            EXPECT_NE(text, nullptr);
            EXPECT_NE(ok, nullptr);
            EXPECT_NE(box->layout(), nullptr);
            if (text && ok && box->layout()) {
                const QRect button(ok->mapTo(box, QPoint(0, 0)), ok->size());
                seen[k] = {box->layout()->contentsMargins(), text->mapTo(box, QPoint(0, 0)),
                           box->height() - (button.y() + button.height())};
            }
            ok->click();
        }});
        ShowWarning(window.get(), QStringLiteral("A message"));
        EXPECT_TRUE(script.finished()) << k;
    }
    ASSERT_EQ(seen.size(), 2u);
    const Seen& one = seen[1];
    const Seen& two = seen[2];
    EXPECT_GT(one.margins.left(), 0);
    EXPECT_EQ(two.margins, one.margins * 2);
    EXPECT_EQ(two.text, one.text * 2);
    EXPECT_EQ(two.buttonGap, one.buttonGap * 2);
}

// Catches a fit rule that takes a window exactly the size of the screen's
// area for one that does not fit: on an area just the size of the 2x window
// (measured at 2x, its frame included), 2x is offered; one pixel narrower or
// lower, it is not. With the sprite panel hidden and shown.
TEST_F(ZoomEdgesGui, AScreenExactlyTheSizeOfThe2xWindowOffers2x) {
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "sprite panel shown" : "sprite panel hidden");
        SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 8000, 8000); });
        auto window = ShowMainWindow();
        if (panel) Click(*window, "cmd_show_sprite");
        ASSERT_EQ(window->spritePanelShown(), panel);
        ChooseZoom(*window, 2);
        const QSize outer = window->frameGeometry().size();
        ChooseZoom(*window, 1);
        QMenu* view = window->findChild<QMenu*>("Affichage");
        ASSERT_NE(view, nullptr);
        const struct {
            QSize area;
            bool offered;
        } cases[] = {
            {outer, true},
            {outer - QSize(1, 0), false},
            {outer - QSize(0, 1), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.area.width()) + " x " + std::to_string(c.area.height()));
            SetAvailableAreaLookup([area = c.area](const QWidget*) { return QRect(QPoint(0, 0), area); });
            emit view->aboutToShow();
            EXPECT_EQ(Item(*window, "zoom2")->isEnabled(), c.offered);
            EXPECT_EQ(Item(*window, "zoomIn")->isEnabled(), c.offered);
            EXPECT_FALSE(Item(*window, "zoom3")->isEnabled());
        }
        // Chosen there, 2x is taken and the window is the size measured.
        SetAvailableAreaLookup([outer](const QWidget*) { return QRect(QPoint(0, 0), outer); });
        emit view->aboutToShow();
        ChooseZoom(*window, 2);
        EXPECT_EQ(window->frameGeometry().size(), outer);
    }
}

// Catches a tooltip on screen while the zoom changes (Ctrl++ under a tip)
// scaled with the window from the font it already had, so that it, and every
// tip shown while it lives, is k times too large, or left at the old zoom.
TEST_F(ZoomEdgesGui, ATooltipOnScreenTakesTheFontOfEachNewZoom) {
    auto window = ShowMainWindow();
    const auto showTip = [&] {
        QToolTip::showText(window->mapToGlobal(QPoint(10, 10)), QStringLiteral("A tip"), window.get());
        QApplication::processEvents();
    };
    const auto tipFont = [] {
        int pixels = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) pixels = top->font().pixelSize();
        return pixels;
    };
    // The first tip made at 3x, whose font the window has never seen at 1x.
    const int zoom1 = 13;
    ChooseZoom(*window, 3);
    showTip();
    ASSERT_EQ(tipFont(), 3 * zoom1);
    for (int k : {4, 2, 1, 4}) {
        ChooseZoom(*window, k);
        EXPECT_EQ(tipFont(), zoom1 * k) << "the tip shown across the change to " << k;
        showTip();
        EXPECT_EQ(tipFont(), zoom1 * k) << "the tip shown again at " << k;
    }
    QToolTip::hideText();
}

}  // namespace tavik::testing
