#pragma once
// The parts the widget style draws by its own metrics (check-box and radio
// indicators, menu items with their check column and margins, combo-box and
// scroll-bar buttons and arrows, spin buttons) at the zoom of their window.
// At zoom k each such part is measured and drawn as at zoom 1 and enlarged k
// times; at zoom 1 the base style answers alone. Tooltips take k times their
// zoom-1 font.

#include <QProxyStyle>

namespace tavik {

class ZoomStyle : public QProxyStyle {
public:
    ZoomStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    // The zoom a call for widget works at: 1 inside a part already being
    // measured or drawn at zoom 1.
    int zoomFor(const QWidget* widget) const;
    mutable int atZoom1_ = 0;
    friend class AtZoom1;
};

// Makes a ZoomStyle over the default style the application's style. Call
// once the QApplication exists.
void UseZoomStyle();

// Tooltips, the one on screen and those shown from now on, take k times
// their zoom-1 font (1..4).
void SetToolTipZoom(int k);

}  // namespace tavik
