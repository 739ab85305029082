/*
 * Shows a Surface's image at a zoom and device pixel ratio, and reports the mouse in image
 * coordinates. At one device pixel per image pixel paintEvent draws the image directly; otherwise
 * it keeps shown_, a copy of the image last drawn, and picture_, its enlargement. After a change,
 * refresh() compares the image with shown_ and repaints only the area that differs. Image, grid
 * and outline all take their device positions from edge(), so they line up. Two smaller widgets
 * show a colour swatch and a column of palette colours.
 */
#include "view/SurfaceWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "editor/MouseButtons.h"
#include "model/GraphicsSet.h"
#include "view/RasterImage.h"
#include "view/Render.h"
#include "view/Zoom.h"

namespace tavik {

// Flags add up: left and right together give kLeftButton | kRightButton. Buttons other than these
// three are dropped.
unsigned ToCoreButtons(Qt::MouseButtons buttons) {
    unsigned result = kNoButton;
    if (buttons & Qt::LeftButton) result |= kLeftButton;
    if (buttons & Qt::RightButton) result |= kRightButton;
    if (buttons & Qt::MiddleButton) result |= kMiddleButton;
    return result;
}

SurfaceWidget::SurfaceWidget(Surface* surface, const QString& name, QWidget* parent) : QWidget(parent), surface_(surface) {
    setObjectName(name);
    // Qt no longer clears the background, so paintEvent has to cover the widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::setGridShown(bool shown) {
    if (shown == gridShown_) return;
    gridShown_ = shown;
    update();
}

// The first device pixel of image column or row i. At scale 1.5 the edges are 0, 2, 3, 5, 6, so
// pixels are 2, 1, 2, 1 wide, without gap or overlap.
int SurfaceWidget::edge(int i) const { return int(std::lround(i * scale_)); }

// Redraws columns x0 to x1 - 1 of rows y0 to y1 - 1 in picture_. Each row is widened once and that
// line copied to its other device rows. It reads shown_, which must be up to date before the call.
void SurfaceWidget::enlarge(int x0, int x1, int y0, int y1) {
    const Raster& image = *shown_;
    const int dx0 = edge(x0), dx1 = edge(x1);
    for (int y = y0; y < y1; ++y) {
        const int dy0 = edge(y), dy1 = edge(y + 1);
        // Below scale 1 a row can vanish: at 0.5, row 1 runs from edge 1 to edge 1.
        if (dy0 >= dy1) continue;
        const Rgb32* source = image.row(y);
        auto* first = reinterpret_cast<Rgb32*>(picture_.scanLine(dy0));
        for (int dx = dx0; dx < dx1; ++dx) first[dx] = source[sourceColumn_[std::size_t(dx)]];
        for (int dy = dy0 + 1; dy < dy1; ++dy)
            std::memcpy(reinterpret_cast<Rgb32*>(picture_.scanLine(dy)) + dx0, first + dx0, std::size_t(dx1 - dx0) * sizeof(Rgb32));
    }
}

// Brings shown_ and picture_ up to date at scale s and returns the changed area in image pixels,
// empty if nothing changed. A first call, a new scale or a new image size rebuilds everything.
QRect SurfaceWidget::syncPicture(double s) {
    const Raster& image = surface_->image;
    if (!shown_ || s != scale_ || shown_->width() != image.width() || shown_->height() != image.height()) {
        scale_ = s;
        shown_ = image;
        picture_ = QImage(edge(image.width()), edge(image.height()), QImage::Format_RGB32);
        // Maps each device column to the image column it shows; at scale 1.5 it starts 0, 0, 1, 2,
        // 2, 3.
        sourceColumn_.assign(std::size_t(picture_.width()), 0);
        for (int x = 0; x < image.width(); ++x)
            for (int dx = edge(x); dx < edge(x + 1); ++dx) sourceColumn_[std::size_t(dx)] = x;
        enlarge(0, image.width(), 0, image.height());
        return {0, 0, image.width(), image.height()};
    }
    // The rows that differ, and in them the span of changed pixels.
    int left = image.width(), right = -1, top = -1, bottom = -1;
    const std::size_t rowBytes = std::size_t(image.width()) * sizeof(Rgb32);
    for (int y = 0; y < image.height(); ++y) {
        const Rgb32* now = image.row(y);
        Rgb32* before = shown_->row(y);
        if (std::memcmp(now, before, rowBytes) == 0) continue;
        // The memcmp above guarantees a differing pixel, which stops both scans inside the row; on
        // equal rows they would run past its ends.
        int x0 = 0, x1 = image.width() - 1;
        while (now[x0] == before[x0]) ++x0;
        while (now[x1] == before[x1]) --x1;
        std::memcpy(before + x0, now + x0, std::size_t(x1 - x0 + 1) * sizeof(Rgb32));
        left = std::min(left, x0);
        right = std::max(right, x1);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    // right and bottom are inclusive, while enlarge() takes exclusive ends.
    enlarge(left, right + 1, top, bottom + 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRectF SurfaceWidget::logicalRect(QRect r) const {
    return QRectF(edge(r.x()) / dpr_, edge(r.y()) / dpr_, (edge(r.x() + r.width()) - edge(r.x())) / dpr_,
                  (edge(r.y() + r.height()) - edge(r.y())) / dpr_);
}

void SurfaceWidget::refresh() {
    if (!shown_) {
        update();
        return;
    }
    // Uses the scale of the last paint; paintEvent picks up a zoom changed since then.
    QRect dirty = syncPicture(scale_);
    if (surface_->outline != shownOutline_) {
        // The old outline's area must be repainted to erase it, even where the image beneath is
        // unchanged.
        for (const auto& outline : {shownOutline_, surface_->outline})
            if (outline) dirty |= QRect(outline->x, outline->y, outline->w, outline->h);
        shownOutline_ = surface_->outline;
    }
    if (!dirty.isEmpty()) update(logicalRect(dirty).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Draws the image, then the grid, then the outline on top. The dpr_ and scale_ set here serve
// refresh() until the next paint.
void SurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The painter's own scale is the device pixel ratio (of the screen, or of
    // the image a grab paints into).
    dpr_ = painter.deviceTransform().m11();
    const int k = ZoomOf(this);
    if (k * dpr_ == 1) {
        // A device pixel per image pixel: the image itself, and no enlarged
        // copy kept (refresh() then repaints the whole surface).
        shown_.reset();
        picture_ = QImage();
        sourceColumn_.clear();
        scale_ = 1;
        painter.drawImage(QPointF(0, 0), WrapRaster(surface_->image));
    } else {
        syncPicture(k * dpr_);
        // With this ratio one pixel of picture_ lands on one device pixel, so the painter does not
        // scale it again.
        picture_.setDevicePixelRatio(dpr_);
        painter.drawImage(QPointF(0, 0), picture_);
    }
    shownOutline_ = surface_->outline;

    // Device-pixel rectangles, so that no side or line is blended.
    auto fillDevice = [&](int x, int y, int w, int h, Rgb32 color) {
        painter.fillRect(QRectF(x / dpr_, y / dpr_, w / dpr_, h / dpr_), QColor::fromRgb(color));
    };
    const Raster& image = surface_->image;
    // A cell size of 0 would keep the loops from ending. Lines start one cell in: width 32 with
    // cell 8 gives x = 8, 16 and 24.
    if (gridShown_ && gridCell_ > 0 && k >= 2) {
        for (int x = gridCell_; x < image.width(); x += gridCell_) fillDevice(edge(x), 0, 1, edge(image.height()), kGridColor);
        for (int y = gridCell_; y < image.height(); y += gridCell_) fillDevice(0, edge(y), edge(image.width()), 1, kGridColor);
    }
    if (const auto& outline = surface_->outline) {
        // The four one-pixel sides, enlarged as the image is.
        auto side = [&](int x, int y, int w, int h) { fillDevice(edge(x), edge(y), edge(x + w) - edge(x), edge(y + h) - edge(y), outline->color); };
        side(outline->x, outline->y, outline->w, 1);
        side(outline->x, outline->y + outline->h - 1, outline->w, 1);
        side(outline->x, outline->y, 1, outline->h);
        side(outline->x + outline->w - 1, outline->y, 1, outline->h);
    }
}

// At zoom 3, x = 10.5 gives floor(3.5) = 3; at zoom 1 the position keeps its fraction.
QPointF SurfaceWidget::surfacePosition(QPointF logical) const {
    const int k = ZoomOf(this);
    if (k == 1) return logical;
    return {std::floor(logical.x() / k), std::floor(logical.y() / k)};
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    emit mousePressed(ToCoreButtons(event->button()), surfacePosition(event->position()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    // A move has no button of its own, so it reports all those held, whereas a press reports the
    // one that caused it.
    emit mouseMoved(ToCoreButtons(event->buttons()), surfacePosition(event->position()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() holds those still down, so with two pressed the signal comes when the last is let
    // go.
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
    const int k = ZoomOf(this);
    // The zoom-1 picture, each pixel a k x k square: the fill and a one-pixel frame.
    const int w = width() / k, h = height() / k;
    const QColor frame = palette().color(QPalette::WindowText);
    painter.scale(k, k);
    painter.fillRect(0, 0, w, h, color_);
    painter.fillRect(0, 0, w, 1, frame);
    painter.fillRect(0, h - 1, w, 1, frame);
    painter.fillRect(0, 0, 1, h, frame);
    painter.fillRect(w - 1, 0, 1, h, frame);
}

void SwatchWidget::mousePressEvent(QMouseEvent*) { emit clicked(index_); }

ColorPickerWidget::ColorPickerWidget(const Palette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("COLOR"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorPickerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int k = ZoomOf(this);
    painter.scale(k, k);
    // Colour i fills rows 10 * i to 10 * i + 9 before scaling.
    for (int i = 0; i < Palette::kColors; ++i) painter.fillRect(0, 10 * i, 12, 10, QColor::fromRgb(DisplayColor(palette_, i)));
}

void ColorPickerWidget::mousePressEvent(QMouseEvent* event) {
    // Sends the unzoomed y, not a colour index: at zoom 2, y = 65 gives 32, which lies in colour
    // 3's rows.
    emit pressed(ToCoreButtons(event->button()), int(std::floor(event->position().y() / ZoomOf(this))));
}

}  // namespace tavik
