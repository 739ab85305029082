#pragma once
// A drawing surface of the main window: paints the image of one core Surface,
// enlarged by the window's zoom without smoothing, with the surface's outline
// over it, and reports mouse presses and moves in surface pixels, and the end
// of a stroke.
//
// Image pixel i covers device pixels round(i * s) to round((i + 1) * s) - 1,
// s = zoom x device pixel ratio, each of exactly that pixel's colour. When s
// is above 1 the enlarged picture is kept between paints and refresh()
// enlarges only the pixels that changed since and repaints only their area;
// at s = 1 the image is painted as it is, with no copy.

#include <QImage>
#include <QWidget>
#include <cmath>
#include <optional>

#include "view/Raster.h"
#include "view/RasterImage.h"  // ToImage, for the users of the widget

namespace tavik {

unsigned ToCoreButtons(Qt::MouseButtons buttons);

// The surface pixel a position of the signals below falls in (a position at
// zoom 1 may have a fraction on a fractional-scale screen).
inline QPoint SurfacePixel(QPointF position) { return {int(std::floor(position.x())), int(std::floor(position.y()))}; }

// The colour of the grid lines: in no view's palette, nor the outline's colour.
constexpr Rgb32 kGridColor = MakeRgb32(128, 128, 128);

class SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    SurfaceWidget(Surface* surface, const QString& name, QWidget* parent);
    Surface& surface() { return *surface_; }

    // Repaints what changed in the surface since the last paint.
    void refresh();
    // Grid lines between cells of cellPixels image pixels (0: none), drawn on
    // the visible picture only, at zoom 2 and above.
    void setGrid(int cellPixels) { gridCell_ = cellPixels; }
    void setGridShown(bool shown);
    // The keyboard modifiers of the last press or move.
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }

signals:
    // buttons: the button pressed (press) or the buttons held (move).
    // position: in surface pixels, floor(logical position / zoom) at zoom 2
    // and above, the logical position itself at zoom 1.
    void mousePressed(unsigned buttons, QPointF position);
    void mouseMoved(unsigned buttons, QPointF position);
    // The last held button was let go: a stroke has ended.
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF surfacePosition(QPointF logical) const;
    int edge(int i) const;
    // Brings the enlarged picture up to the surface image at scale s; returns
    // the changed rectangle in image pixels (all of it after a rebuild).
    QRect syncPicture(double s);
    void enlarge(int x0, int x1, int y0, int y1);
    QRectF logicalRect(QRect imageRect) const;

    Surface* surface_;
    int gridCell_ = 0;
    bool gridShown_ = false;
    Qt::KeyboardModifiers modifiers_;

    // The enlarged picture and the image it was made from.
    std::optional<Raster> shown_;
    std::optional<OutlineRect> shownOutline_;
    QImage picture_;
    double scale_ = 0;  // device pixels per image pixel
    double dpr_ = 1;
    std::vector<int> sourceColumn_;  // image column of each device column
};

// A colour swatch COL(i): a small surface filled with one colour.
class SwatchWidget : public QWidget {
    Q_OBJECT
public:
    SwatchWidget(int index, QWidget* parent);
    int index() const { return index_; }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int index_;
    QColor color_;
};

// The 16-colour picker COLOR: colour 0 at the top, 15 at the bottom.
class ColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    ColorPickerWidget(const class Palette& palette, QWidget* parent);

signals:
    // y in picker pixels: floor(logical y / zoom).
    void pressed(unsigned buttons, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Palette& palette_;
};

}  // namespace tavik
