#include "view/Zoom.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "view/ZoomStyle.h"

namespace tavik {

namespace {

// The zoom-1 values, kept on each widget the first time it is scaled.
constexpr char kZoom[] = "tavikZoom";
constexpr char kGeometry[] = "tavikZoom1Geometry";
constexpr char kMinimum[] = "tavikZoom1Minimum";
constexpr char kMaximum[] = "tavikZoom1Maximum";
constexpr char kSize[] = "tavikZoom1Size";
constexpr char kFont[] = "tavikZoom1Font";
constexpr char kOwnFont[] = "tavikZoom1OwnFont";
constexpr char kMargins[] = "tavikZoom1Margins";
constexpr char kSpacing[] = "tavikZoom1Spacing";
constexpr char kSpacerSize[] = "tavikZoom1Spacer";
constexpr char kPixmap[] = "tavikZoom1Pixmap";
constexpr char kMenuMinimum[] = "tavikZoom1MenuMinimum";

QSize Times(QSize size, int k) {
    auto scale = [k](int v) { return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::min(v * k, QWIDGETSIZE_MAX); };
    return {scale(size.width()), scale(size.height())};
}

// A container whose children the program places by hand: the root, or a plain
// widget, frame or group box without a layout. Qt's composite widgets (scroll
// areas, combo boxes, spin boxes) lay out their own parts.
bool PlacesChildrenByHand(const QWidget* widget, const QWidget* root) {
    if (widget->layout()) return false;
    if (widget == root) return true;
    const char* name = widget->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0 || qobject_cast<const QGroupBox*>(widget);
}

// The width a pop-up menu takes at zoom 1 with the items it holds now,
// measured on the menu itself (a menu shown from the menu bar counts the
// shortcut column, another may not), then put back at zoom k.
int Zoom1MenuWidth(QMenu* menu, int k) {
    const QFont zoom1 = menu->property(kFont).value<QFont>();
    menu->setProperty(kZoom, 1);
    menu->setMinimumWidth(menu->property(kMenuMinimum).toInt());
    menu->setFont(zoom1);
    const int width = menu->sizeHint().width();
    menu->setFont(FontTimes(zoom1, k));
    menu->setProperty(kZoom, k);
    return width;
}

// A pop-up menu k times as wide as at zoom 1 with its current items. Its own
// width, from the scaled font's rounded text widths and the margins the style
// adds in pixels, falls short of the zoom-1 drawing enlarged, which elides
// the widest item.
void ScaleMenuWidth(QMenu* menu, int k) {
    if (k == 1) {
        menu->setMinimumWidth(menu->property(kMenuMinimum).toInt());
        return;
    }
    menu->setMinimumWidth(k * Zoom1MenuWidth(menu, k));
}

// Keeps the fonts and pictures of a tree seen for the first time, before any
// of them changes: a font that takes its size from its parent would otherwise
// be read after the parent's had grown.
void RememberZoom1(QWidget* widget) {
    if (!widget->property(kFont).isValid()) {
        widget->setProperty(kFont, widget->font());
        widget->setProperty(kOwnFont, widget->testAttribute(Qt::WA_SetFont));
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull())
            widget->setProperty(kPixmap, label->pixmap());
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            menu->setProperty(kMenuMinimum, menu->minimumWidth());
            // An item's text may have grown since (the Undo item names its step).
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { ScaleMenuWidth(menu, ZoomOf(menu)); });
        }
    }
    for (QObject* object : widget->children())
        if (auto* child = qobject_cast<QWidget*>(object)) RememberZoom1(child);
}

// A picture shown by a label, each pixel a k x k square.
void ScalePixmap(QWidget* widget, int k) {
    const QVariant zoom1 = widget->property(kPixmap);
    if (!zoom1.isValid()) return;
    const QPixmap pixmap = zoom1.value<QPixmap>();
    static_cast<QLabel*>(widget)->setPixmap(k == 1 ? pixmap : pixmap.scaled(pixmap.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ScaleFont(QWidget* widget, bool force, int k) {
    const bool own = widget->property(kOwnFont).toBool();
    if (!own && !force) return;  // inherits its parent's scaled font
    const QFont zoom1 = widget->property(kFont).value<QFont>();
    if (k == 1) {
        widget->setFont(own ? zoom1 : QFont());
        return;
    }
    widget->setFont(FontTimes(zoom1, k));
}

void ScaleSizeLimits(QWidget* widget, int k) {
    if (!widget->property(kMinimum).isValid()) {
        widget->setProperty(kMinimum, widget->minimumSize());
        widget->setProperty(kMaximum, widget->maximumSize());
    }
    const QSize minimum = Times(widget->property(kMinimum).toSize(), k);
    const QSize maximum = Times(widget->property(kMaximum).toSize(), k);
    // Widen the range first, so that neither call clamps the other.
    if (minimum.width() > widget->maximumWidth() || minimum.height() > widget->maximumHeight()) {
        widget->setMaximumSize(maximum);
        widget->setMinimumSize(minimum);
    } else {
        widget->setMinimumSize(minimum);
        widget->setMaximumSize(maximum);
    }
}

void ScaleLayout(QLayout* layout, int k) {
    if (!layout->property(kMargins).isValid()) {
        const QMargins m = layout->contentsMargins();
        layout->setProperty(kMargins, QRect(m.left(), m.top(), m.right(), m.bottom()));
        layout->setProperty(kSpacing, layout->spacing());
    }
    const QRect m = layout->property(kMargins).toRect();
    layout->setContentsMargins(m.x() * k, m.y() * k, m.width() * k, m.height() * k);
    if (const int spacing = layout->property(kSpacing).toInt(); spacing >= 0) layout->setSpacing(spacing * k);
    // Fixed gaps (a message box's indent of its text) grow as the margins do.
    for (int i = 0; i < layout->count(); ++i) {
        QSpacerItem* spacer = layout->itemAt(i)->spacerItem();
        if (!spacer) continue;
        const QByteArray key = kSpacerSize + QByteArray::number(i);
        if (!layout->property(key).isValid()) layout->setProperty(key, spacer->sizeHint());
        const QSize zoom1 = layout->property(key).toSize();
        const QSizePolicy policy = spacer->sizePolicy();
        spacer->changeSize(zoom1.width() * k, zoom1.height() * k, policy.horizontalPolicy(), policy.verticalPolicy());
    }
    layout->invalidate();
}

void Visit(QWidget* widget, QWidget* root, bool placedByHand, int k) {
    const bool window = widget->isWindow();
    ScaleFont(widget, widget == root || window, k);
    ScalePixmap(widget, k);
    if (auto* menu = qobject_cast<QMenu*>(widget)) ScaleMenuWidth(menu, k);
    if (placedByHand) {
        if (!widget->property(kGeometry).isValid()) widget->setProperty(kGeometry, widget->geometry());
        const QRect zoom1 = widget->property(kGeometry).toRect();
        ScaleSizeLimits(widget, k);
        widget->setGeometry(zoom1.x() * k, zoom1.y() * k, zoom1.width() * k, zoom1.height() * k);
    } else if (widget == root && window && !widget->layout()) {
        // A dialog laid out by hand: its client size.
        if (!widget->property(kSize).isValid()) widget->setProperty(kSize, widget->size());
        ScaleSizeLimits(widget, k);
        widget->resize(widget->property(kSize).toSize() * k);
    }
    if (QLayout* layout = widget->layout()) ScaleLayout(layout, k);
    const bool byHand = PlacesChildrenByHand(widget, root);
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // A tooltip shown over the tree takes the tooltip font of the zoom.
        if (!child || child->windowType() == Qt::ToolTip) continue;
        // Pop-up menus and other windows inside the tree take the font alone.
        Visit(child, root, byHand && !child->isWindow(), k);
    }
    widget->setProperty(kZoom, k);
}

// Scales each dialog as it is shown, before it places itself over its parent.
class DialogZoomFilter : public QObject {
public:
    using QObject::QObject;
    int zoom = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && ZoomOf(dialog) != zoom) ApplyZoom(dialog, zoom);
        }
        return false;
    }
};

DialogZoomFilter* Filter() {
    static DialogZoomFilter* filter = [] {
        auto* created = new DialogZoomFilter(qApp);
        qApp->installEventFilter(created);
        return created;
    }();
    return filter;
}

std::function<QRect(const QWidget*)>& AreaLookup() {
    static std::function<QRect(const QWidget*)> lookup;
    return lookup;
}

}  // namespace

void ApplyZoom(QWidget* root, int k) {
    k = std::clamp(k, kMinZoom, kMaxZoom);
    RememberZoom1(root);
    Visit(root, root, false, k);
}

QFont FontTimes(const QFont& font, qreal factor) {
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    return scaled;
}

int ZoomOf(const QWidget* widget) {
    if (!widget) return 1;
    const QVariant zoom = widget->window()->property(kZoom);
    return zoom.isValid() ? zoom.toInt() : 1;
}

void SetDialogZoom(int k) {
    Filter()->zoom = std::clamp(k, kMinZoom, kMaxZoom);
    SetToolTipZoom(Filter()->zoom);
}

int DialogZoom() { return Filter()->zoom; }

QRect AvailableArea(const QWidget* widget) {
    if (AreaLookup()) return AreaLookup()(widget);
    const QScreen* screen = widget->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void SetAvailableAreaLookup(std::function<QRect(const QWidget*)> lookup) { AreaLookup() = std::move(lookup); }

}  // namespace tavik
