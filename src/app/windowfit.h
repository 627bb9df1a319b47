#ifndef WINDOWFIT_H
#define WINDOWFIT_H

#include <QRect>
#include <QSize>

class QWidget;

// The part of a screen where a window whose frame has the given size may
// lie, from the screen's geometry, its available geometry and its pixel
// ratio. Where the toolkit tells the work area (the available geometry is
// less than the screen), that area. Where it cannot (it gives the whole
// screen: Wayland, several monitors under X11, no window manager), the panels
// and docks are unknown: the part keeps room for a panel at the top and at
// the bottom and for a dock at the left and at the right, or, for a frame too
// large for both, as much room at each edge as its size leaves.
QRect usableArea(const QRect &screenGeometry, const QRect &availableGeometry, qreal pixelRatio,
                 const QSize &frameSize);

// The largest frame a window may have on a screen: as high as leaves room
// for both panels where they are unknown, and as wide as the available area,
// as a dock at the side gives way to a wide window rather than make its pages
// scroll sideways.
QSize largestFrame(const QRect &screenGeometry, const QRect &availableGeometry,
                   qreal pixelRatio);

// Fits a window to a screen each time it is shown: its parent's, or, for a
// window without a parent, the primary screen. It opens at its full size
// (its size grown until no page of its tool boxes needs a scroll bar) where
// the screen has room, and smaller where it has not, so that only the pages
// that do not fit scroll; its frame is never larger than largestFrame(). It
// is placed centred on its parent (a window without one: centred on the
// screen) and moved wholly inside the usableArea(), frame included. Once on
// screen, it is fitted again if its frame differs from the guess. Its
// minimum keeps only the width that shows the widest page without a
// horizontal scroll bar, so the user can make it lower. A maximised or
// full-screen window is left as it is.
void fitToScreen(QWidget *window);

// Fits a shown window again after its contents grew, on the screen it is on
// now: as fitToScreen, but it keeps the centre it was given before it grew.
// Once the user has moved or resized it, it keeps the place and size the
// user gave it instead, as far as its contents let it, inside the available
// area of that screen, until it is shown again.
void refitOnScreen(QWidget *window);

#endif
