#include "view/SurfaceWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "editor/MouseButtons.h"
#include "model/GraphicsSet.h"
#include "view/RasterImage.h"
#include "view/Render.h"

namespace tavik {

unsigned ToCoreButtons(Qt::MouseButtons buttons) {
    unsigned result = kNoButton;
    if (buttons & Qt::LeftButton) result |= kLeftButton;
    if (buttons & Qt::RightButton) result |= kRightButton;
    if (buttons & Qt::MiddleButton) result |= kMiddleButton;
    return result;
}

SurfaceWidget::SurfaceWidget(Surface* surface, const QString& name, QWidget* parent) : QWidget(parent), surface_(surface) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const Raster& image = surface_->image;
    painter.drawImage(rect(), WrapRaster(image));
    if (const auto& outline = surface_->outline) {
        // The four one-pixel sides, in surface pixels scaled as the image is.
        const double sx = double(width()) / image.width(), sy = double(height()) / image.height();
        const QColor color = QColor::fromRgb(outline->color);
        auto side = [&](int x, int y, int w, int h) { painter.fillRect(QRectF(sx * x, sy * y, sx * w, sy * h), color); };
        side(outline->x, outline->y, outline->w, 1);
        side(outline->x, outline->y + outline->h - 1, outline->w, 1);
        side(outline->x, outline->y, 1, outline->h);
        side(outline->x + outline->w - 1, outline->y, 1, outline->h);
    }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) { emit mousePressed(ToCoreButtons(event->button()), event->position()); }

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(ToCoreButtons(event->buttons()), event->position()); }

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) emit mouseReleased();
}

SwatchWidget::SwatchWidget(int index, QWidget* parent) : QWidget(parent), index_(index), color_(palette().color(QPalette::Base)) {
    setObjectName(QStringLiteral("COL%1").arg(index));
}

void SwatchWidget::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void SwatchWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SwatchWidget::mousePressEvent(QMouseEvent*) { emit clicked(index_); }

ColorPickerWidget::ColorPickerWidget(const Palette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("COLOR"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorPickerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < Palette::kColors; ++i) painter.fillRect(0, 10 * i, 12, 10, QColor::fromRgb(DisplayColor(palette_, i)));
}

void ColorPickerWidget::mousePressEvent(QMouseEvent* event) {
    emit pressed(ToCoreButtons(event->button()), int(std::floor(event->position().y())));
}

}  // namespace tavik
