#pragma once
// The whole-window zoom. Every window and dialog is built at its zoom-1
// geometry; ApplyZoom scales a widget tree by a whole factor from the zoom-1
// values it remembers on first sight, so that a change of zoom is exact and
// reversible. Dialogs are scaled as they are shown, by an application-wide
// event filter: a dialog needs no code of its own for it. A pop-up menu is k
// times as wide as it is at zoom 1 with the items it holds, measured again
// each time it is about to show.

#include <QFont>
#include <QRect>
#include <functional>

class QWidget;

namespace tavik {

constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;

// Scales root and its descendants by k (1..4): the geometry of each control
// placed by hand (not by a layout) and its minimum and maximum sizes, the size
// of a top-level root without a layout, and the pixel size of every font
// (the root's, those set on a widget, and those of pop-up menus). Layout
// margins, spacing and spacers scale too. k = 1 gives back exactly the
// zoom-1 state.
void ApplyZoom(QWidget* root, int k);

// The font factor times as large: its pixel size (at least 1), or its point
// size for a font set in points.
QFont FontTimes(const QFont& font, qreal factor);

// The zoom last applied to the window that holds widget (1 when none).
int ZoomOf(const QWidget* widget);

// The zoom given to every dialog and tooltip shown from now on; the filter
// is installed on the first call.
void SetDialogZoom(int k);
int DialogZoom();

// The screen's available area for a window: by default that of the screen
// the widget is on. Tests replace the lookup (an empty function restores it).
QRect AvailableArea(const QWidget* widget);
void SetAvailableAreaLookup(std::function<QRect(const QWidget*)> lookup);

}  // namespace tavik
