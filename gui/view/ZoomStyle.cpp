#include "view/ZoomStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <type_traits>

#include "view/Zoom.h"

namespace tavik {

// While alive, every call of the style works at zoom 1: the base style's own
// calls back into its proxy, made while a part is measured or drawn as at
// zoom 1, must not be scaled a second time.
class AtZoom1 {
public:
    explicit AtZoom1(const ZoomStyle& style) : style_(style) { ++style_.atZoom1_; }
    ~AtZoom1() { --style_.atZoom1_; }
    AtZoom1(const AtZoom1&) = delete;
    AtZoom1& operator=(const AtZoom1&) = delete;

private:
    const ZoomStyle& style_;
};

namespace {

int Divided(int value, int k) { return (value + k / 2) / k; }

QSize Divided(QSize size, int k) { return {Divided(size.width(), k), Divided(size.height(), k)}; }

// The sizes an option carries besides its rectangle, as at zoom 1.
template <class Option>
void ShrinkSizes(Option&, int) {}

void ShrinkSizes(QStyleOptionMenuItem& option, int k) {
    option.font = FontTimes(option.font, 1.0 / k);
    option.fontMetrics = QFontMetrics(option.font);
    option.maxIconWidth = Divided(option.maxIconWidth, k);
    option.reservedShortcutWidth = Divided(option.reservedShortcutWidth, k);
}

void ShrinkSizes(QStyleOptionButton& option, int k) { option.iconSize = Divided(option.iconSize, k); }

void ShrinkSizes(QStyleOptionComboBox& option, int k) { option.iconSize = Divided(option.iconSize, k); }

template <class Option, class Use>
bool UseShrunk(const QStyleOption* option, int k, Use&& use) {
    Option zoom1(*static_cast<const Option*>(option));
    zoom1.rect = QRect(QPoint(0, 0), Divided(option->rect.size(), k));
    ShrinkSizes(zoom1, k);
    use(zoom1);
    return true;
}

// Calls use with a copy of option as at zoom 1, placed at the origin: its
// rectangle and sizes divided by k. False for an option of a kind not handled
// here (a partial copy would lose what the base style reads from it).
template <class Use>
bool WithZoom1Option(const QStyleOption* option, int k, Use&& use) {
    if (!option) return false;
    switch (option->type) {
        case QStyleOption::SO_Default: return UseShrunk<QStyleOption>(option, k, use);
        case QStyleOption::SO_Frame: return UseShrunk<QStyleOptionFrame>(option, k, use);
        case QStyleOption::SO_Button: return UseShrunk<QStyleOptionButton>(option, k, use);
        case QStyleOption::SO_MenuItem: return UseShrunk<QStyleOptionMenuItem>(option, k, use);
        case QStyleOption::SO_ComboBox: return UseShrunk<QStyleOptionComboBox>(option, k, use);
        case QStyleOption::SO_Slider: return UseShrunk<QStyleOptionSlider>(option, k, use);
        case QStyleOption::SO_SpinBox: return UseShrunk<QStyleOptionSpinBox>(option, k, use);
        default: return false;
    }
}

// The contents size a widget gave for type, as at zoom 1. A menu item's
// height is its font's, and a menu bar item's size its text's: measured
// again in the zoom-1 font, since a font k times as large is not exactly k
// times as tall or as wide.
QSize Zoom1Contents(QStyle::ContentsType type, const QStyleOption* option, QSize size, int k, const QWidget* widget) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == QStyle::CT_MenuBarItem && item && widget)
        return QFontMetrics(FontTimes(widget->font(), 1.0 / k)).size(Qt::TextShowMnemonic, item->text);
    if (type != QStyle::CT_MenuItem || !item) return Divided(size, k);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return size;  // the same at every zoom
    const int height = size.height() == QFontMetrics(item->font).height()
                           ? QFontMetrics(FontTimes(item->font, 1.0 / k)).height()
                           : Divided(size.height(), k);
    return {Divided(size.width(), k), height};
}

bool ScaledMetric(QStyle::PixelMetric metric) {
    switch (metric) {
        case QStyle::PM_IndicatorWidth:
        case QStyle::PM_IndicatorHeight:
        case QStyle::PM_ExclusiveIndicatorWidth:
        case QStyle::PM_ExclusiveIndicatorHeight:
        case QStyle::PM_CheckBoxLabelSpacing:
        case QStyle::PM_RadioButtonLabelSpacing:
        case QStyle::PM_MenuBarItemSpacing:
        case QStyle::PM_MenuBarHMargin:
        case QStyle::PM_MenuBarVMargin:
        case QStyle::PM_MenuBarPanelWidth:
        case QStyle::PM_MenuHMargin:
        case QStyle::PM_MenuVMargin:
        case QStyle::PM_MenuPanelWidth:
        case QStyle::PM_MenuScrollerHeight:
        case QStyle::PM_MenuTearoffHeight:
        case QStyle::PM_SmallIconSize:
        case QStyle::PM_ScrollBarExtent:
        case QStyle::PM_ScrollBarSliderMin:
        case QStyle::PM_ComboBoxFrameWidth:
        case QStyle::PM_SpinBoxFrameWidth: return true;
        default: return false;
    }
}

bool ScaledPrimitive(QStyle::PrimitiveElement element) {
    switch (element) {
        case QStyle::PE_IndicatorCheckBox:
        case QStyle::PE_IndicatorRadioButton:
        case QStyle::PE_IndicatorMenuCheckMark:
        case QStyle::PE_IndicatorArrowUp:
        case QStyle::PE_IndicatorArrowDown:
        case QStyle::PE_IndicatorArrowLeft:
        case QStyle::PE_IndicatorArrowRight:
        case QStyle::PE_IndicatorSpinUp:
        case QStyle::PE_IndicatorSpinDown:
        case QStyle::PE_IndicatorSpinPlus:
        case QStyle::PE_IndicatorSpinMinus:
        case QStyle::PE_FrameMenu:
        case QStyle::PE_PanelMenu: return true;
        default: return false;
    }
}

bool ScaledComplex(QStyle::ComplexControl control) {
    return control == QStyle::CC_ComboBox || control == QStyle::CC_ScrollBar || control == QStyle::CC_SpinBox;
}

bool ScaledContents(QStyle::ContentsType type) {
    return type == QStyle::CT_MenuItem || type == QStyle::CT_MenuBarItem || type == QStyle::CT_ComboBox ||
           type == QStyle::CT_SpinBox || type == QStyle::CT_ScrollBar;
}

// Runs draw with the painter's origin at rect's corner, k times its scale
// and its font as at zoom 1 (the base style writes some text in it).
template <class Draw>
void DrawEnlarged(QPainter* painter, const QRect& rect, int k, Draw&& draw) {
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(k, k);
    painter->setFont(FontTimes(painter->font(), 1.0 / k));
    draw();
    painter->restore();
}

}  // namespace

ZoomStyle::ZoomStyle() = default;

int ZoomStyle::zoomFor(const QWidget* widget) const { return atZoom1_ > 0 ? 1 : ZoomOf(widget); }

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return ScaledMetric(metric) ? base * zoomFor(widget) : base;
}

QSize ZoomStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    const int k = zoomFor(widget);
    if (k > 1 && ScaledContents(type)) {
        QSize zoom1;
        const bool shrunk = WithZoom1Option(option, k, [&](const auto& atZoom1) {
            AtZoom1 guard(*this);
            zoom1 = QProxyStyle::sizeFromContents(type, &atZoom1, Zoom1Contents(type, option, size, k, widget), widget);
        });
        // A menu item keeps the width its menu gives it: the menu is k times
        // its zoom-1 width (ApplyZoom), and adds its shortcut column itself.
        if (shrunk && type == CT_MenuItem)
            return {QProxyStyle::sizeFromContents(type, option, size, widget).width(), zoom1.height() * k};
        if (shrunk) return zoom1 * k;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect ZoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    const int k = zoomFor(widget);
    if (k > 1 && ScaledComplex(control)) {
        QRect zoom1;
        bool answered = false;
        WithZoom1Option(option, k, [&](const auto& atZoom1) {
            if constexpr (std::is_base_of_v<QStyleOptionComplex, std::decay_t<decltype(atZoom1)>>) {
                AtZoom1 guard(*this);
                zoom1 = QProxyStyle::subControlRect(control, &atZoom1, sub, widget);
                answered = true;
            }
        });
        if (answered) return {option->rect.topLeft() + zoom1.topLeft() * k, zoom1.size() * k};
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void ZoomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const int k = zoomFor(widget);
    if (k > 1 && ScaledPrimitive(element) &&
        WithZoom1Option(option, k, [&](const auto& atZoom1) {
            AtZoom1 guard(*this);
            DrawEnlarged(painter, option->rect, k,
                         [&] { QProxyStyle::drawPrimitive(element, &atZoom1, painter, widget); });
        }))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ZoomStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const int k = zoomFor(widget);
    if (k > 1 && element == CE_MenuItem &&
        WithZoom1Option(option, k, [&](const auto& atZoom1) {
            AtZoom1 guard(*this);
            DrawEnlarged(painter, option->rect, k,
                         [&] { QProxyStyle::drawControl(element, &atZoom1, painter, widget); });
        }))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ZoomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    const int k = zoomFor(widget);
    bool drawn = false;
    if (k > 1 && ScaledComplex(control))
        WithZoom1Option(option, k, [&](const auto& atZoom1) {
            if constexpr (std::is_base_of_v<QStyleOptionComplex, std::decay_t<decltype(atZoom1)>>) {
                AtZoom1 guard(*this);
                DrawEnlarged(painter, option->rect, k,
                             [&] { QProxyStyle::drawComplexControl(control, &atZoom1, painter, widget); });
                drawn = true;
            }
        });
    if (drawn) return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void UseZoomStyle() { QApplication::setStyle(new ZoomStyle); }

void SetToolTipZoom(int k) {
    static const QFont zoom1 = QToolTip::font();
    static bool changed = false;
    if (k == 1 && !changed) return;  // never touched at zoom 1
    changed = true;
    QToolTip::setFont(k == 1 ? zoom1 : FontTimes(zoom1, k));
    // A tip on screen keeps the font it was made with; it takes the new one.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel")) window->setFont(QToolTip::font());
}

}  // namespace tavik
