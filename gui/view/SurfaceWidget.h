#pragma once
// A drawing surface of the main window: paints the image of one core Surface,
// scaled without smoothing, with the surface's outline over it, and reports
// mouse presses and moves in surface pixels, and the end of a stroke.

#include <QWidget>

#include "view/Raster.h"
#include "view/RasterImage.h"  // ToImage, for the users of the widget

namespace tavik {

unsigned ToCoreButtons(Qt::MouseButtons buttons);

class SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    SurfaceWidget(Surface* surface, const QString& name, QWidget* parent);
    Surface& surface() { return *surface_; }

signals:
    // buttons: the button pressed (press) or the buttons held (move).
    void mousePressed(unsigned buttons, QPointF position);
    void mouseMoved(unsigned buttons, QPointF position);
    // The last held button was let go: a stroke has ended.
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Surface* surface_;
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
    void pressed(unsigned buttons, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Palette& palette_;
};

}  // namespace tavik
