#include "windowfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBox>
#include <QWidget>
#include <QWindow>

namespace {

// Room kept where the work area is unknown, in logical pixels: for a panel
// at the top and at the bottom (GNOME's top bar is 32 high, Xfce's panel 30,
// Cinnamon's 40, KDE's 44), and for a dock at the left and at the right
// (Ubuntu's is 64 wide at 100 %).
constexpr int PanelRoom = 48;
constexpr int DockRoom = 64;

// The room at each of two opposite edges: as much as asked, or half of what
// the window leaves free.
int roomAtEachEdge(int length, int windowLength, int asked)
{
    return qBound(0, (length - windowLength) / 2, asked);
}

// The toolkit divides the device pixels by the scale and rounds, so at a
// scale other than 1 the available geometry can end half a pixel past a
// panel: it loses a pixel on each side.
QRect availableArea(const QRect &availableGeometry, qreal pixelRatio)
{
    QRect area = availableGeometry;
    if (pixelRatio != 1.0)
        area.adjust(1, 1, -1, -1);
    return area;
}

QRect availableArea(const QScreen *screen)
{
    return availableArea(screen->availableGeometry(), screen->devicePixelRatio());
}

QRect usableArea(const QScreen *screen, const QSize &frameSize)
{
    return usableArea(screen->geometry(), screen->availableGeometry(),
                      screen->devicePixelRatio(), frameSize);
}

void layOutNow(QWidget *widget)
{
    if (QLayout *layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// The scroll area that a tool box keeps a page in.
QScrollArea *scrollAreaOf(QToolBox *box, int index)
{
    for (QWidget *w = box->widget(index)->parentWidget(); w && w != box; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    return nullptr;
}

// The room the largest page of a tool box needs. Only a shown page is
// measured right: the widgets of a page never shown count as hidden in its
// layout, so each page is made current once while the box is shown.
QSize largestPage(QToolBox *box)
{
    const int current = box->currentIndex();
    QSize largest(0, 0);
    for (int index = 0; index < box->count(); ++index) {
        box->setCurrentIndex(index);
        QWidget *page = box->widget(index);
        layOutNow(page);
        largest = largest.expandedTo(page->minimumSizeHint());
    }
    box->setCurrentIndex(current);
    return largest;
}

// Gives every page's scroll area a minimum: the page width with room for a
// vertical scroll bar beside it, so that a page never scrolls sideways, and
// the given height (0: the scroll area's own minimum).
void setPageRoom(QToolBox *box, int width, int height)
{
    for (int index = 0; index < box->count(); ++index) {
        if (QScrollArea *area = scrollAreaOf(box, index)) {
            const int frame = 2 * area->frameWidth();
            const int bar = area->verticalScrollBar()->sizeHint().width();
            area->setMinimumSize(width + frame + bar, height > 0 ? height + frame : 0);
        }
    }
    layOutNow(box);
}

// The frame the window manager has put around a window, as far as the
// window system tells: only while the window is on screen.
QMargins shownFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return QMargins();
    const QMargins frame = handle->frameMargins();
    return QMargins(qMax(0, frame.left()), qMax(0, frame.top()), qMax(0, frame.right()),
                    qMax(0, frame.bottom()));
}

// The frame around a window: before it is on screen, its parent's is the
// best guess, as the window manager decorates them alike.
QMargins frameOf(const QWidget *window)
{
    QMargins frame = shownFrame(window);
    if (const QWidget *parent = window->parentWidget()) {
        const QMargins theirs = shownFrame(parent->window());
        frame = QMargins(qMax(frame.left(), theirs.left()), qMax(frame.top(), theirs.top()),
                         qMax(frame.right(), theirs.right()),
                         qMax(frame.bottom(), theirs.bottom()));
    }
    return frame;
}

// A window with the frame the window system has put around it.
QRect framed(const QWidget *window)
{
    return window->geometry().marginsAdded(shownFrame(window));
}

// Moves a rectangle wholly inside an area; one larger than the area keeps its
// top left corner, where the title bar is, inside.
QRect movedInside(QRect rect, const QRect &area)
{
    rect.moveRight(qMin(rect.right(), area.right()));
    rect.moveBottom(qMin(rect.bottom(), area.bottom()));
    rect.moveLeft(qMax(rect.left(), area.left()));
    rect.moveTop(qMax(rect.top(), area.top()));
    return rect;
}

// Where a fitted window goes: centred on its parent (a window without one on
// its screen), on the centre it was given before it grew, or where the user
// put it.
enum class Place { Centred, KeepCentre, KeepPlace };

// Sizes a window, whose frame is given, to a screen and places it there.
// givenFrame is where it was last placed, frame included; returns where it is
// placed now, frame included.
QRect fit(QWidget *window, const QScreen *screen, const QMargins &frame, Place place,
          const QRect &givenFrame)
{
    // Where it is now, before its layout makes it grow.
    const QRect frameBefore = window->geometry().marginsAdded(frame);
    // The full size: the window grown until every page shows whole.
    const QList<QToolBox *> boxes = window->findChildren<QToolBox *>();
    QList<QSize> pages;
    for (QToolBox *box : boxes) {
        pages << largestPage(box);
        setPageRoom(box, pages.last().width(), pages.last().height());
    }
    layOutNow(window);
    const QSize full = window->size().expandedTo(window->minimumSizeHint());

    // Where the user has put or sized a window, no panel is in the way.
    const bool usersPlace = place == Place::KeepPlace;
    const QSize largest = usersPlace ? availableArea(screen).size()
                                     : largestFrame(screen->geometry(),
                                                    screen->availableGeometry(),
                                                    screen->devicePixelRatio());
    const QSize largestClient = largest.shrunkBy(frame);

    // Then the pages keep only their width as a minimum, and less of it where
    // the screen is narrower still.
    for (int i = 0; i < boxes.size(); ++i)
        setPageRoom(boxes[i], pages[i].width(), 0);
    layOutNow(window);
    const int excess = window->minimumSizeHint().width() - largestClient.width();
    if (excess > 0) {
        for (int i = 0; i < boxes.size(); ++i)
            setPageRoom(boxes[i], qMax(0, pages[i].width() - excess), 0);
        layOutNow(window);
    }

    // A window the user has sized keeps that size, as far as its contents let it.
    const QSize clientSize = usersPlace ? frameBefore.size().shrunkBy(frame) : full;
    QRect placedFrame(QPoint(),
                      clientSize.boundedTo(largestClient).expandedTo(window->minimumSize()));
    placedFrame = placedFrame.marginsAdded(frame);
    const QRect usable =
        usersPlace ? availableArea(screen) : usableArea(screen, placedFrame.size());
    if (place == Place::Centred) {
        const QWidget *parent = window->parentWidget();
        placedFrame.moveCenter(parent ? framed(parent->window()).center() : usable.center());
    } else if (place == Place::KeepCentre) {
        placedFrame.moveCenter(givenFrame.center());
    } else {
        placedFrame.moveTopLeft(frameBefore.topLeft());
    }
    placedFrame = movedInside(placedFrame, usable);
    window->setGeometry(placedFrame.marginsRemoved(frame));
    return placedFrame;
}

// Fits its window to the screen each time the window is shown, before it is
// on screen, and again when it grows while shown. It keeps the geometry it
// gave, to tell whether the user has moved or resized the window since.
class ScreenFitter : public QObject
{
public:
    explicit ScreenFitter(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("screenFitter"));
        window->installEventFilter(this);
    }

    void refit()
    {
        if (!m_window->isVisible() || !fittable())
            return;
        // Growing to a new minimum is no move of the user's.
        const QRect given = m_givenFrame.marginsRemoved(m_frame);
        const bool untouched = m_window->geometry().topLeft() == given.topLeft()
            && m_window->size() == given.size().expandedTo(m_window->minimumSize());
        m_placedByUser = m_placedByUser || !untouched;
        fitWith(m_window->screen(), frameOf(m_window),
                m_placedByUser ? Place::KeepPlace : Place::KeepCentre);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()
            && fittable()) {
            m_placedByUser = false;
            fitWith(openingScreen(), frameOf(m_window), Place::Centred);
            // A window learns its own frame once the window manager has
            // framed it; a window without a parent has had no guess at all.
            m_awaitingFrame = true;
            if (QWindow *handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched != m_window && event->type() == QEvent::Expose && m_awaitingFrame
                   && static_cast<QWindow *>(watched)->isExposed()) {
            m_awaitingFrame = false;
            const QMargins frame = shownFrame(m_window);
            // The window manager may have maximised it when mapping it.
            if (frame != m_frame && fittable())
                fitWith(openingScreen(), frame, Place::Centred);
        }
        return false;
    }

private:
    bool fittable() const
    {
        return m_window->isWindow()
            && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }

    // A window opens on its parent's screen; the main window, which has
    // none, on the primary one, not on whichever lies at the origin.
    const QScreen *openingScreen() const
    {
        const QWidget *parent = m_window->parentWidget();
        return parent ? parent->window()->screen() : QGuiApplication::primaryScreen();
    }

    void fitWith(const QScreen *screen, const QMargins &frame, Place place)
    {
        m_givenFrame = fit(m_window, screen, frame, place, m_givenFrame);
        m_frame = frame;
    }

    QWidget *m_window;
    QRect m_givenFrame;
    QMargins m_frame;
    bool m_awaitingFrame = false;
    bool m_placedByUser = false;
};

ScreenFitter *fitterOf(QWidget *window)
{
    return window->findChild<ScreenFitter *>(QStringLiteral("screenFitter"),
                                             Qt::FindDirectChildrenOnly);
}

} // namespace

QRect usableArea(const QRect &screenGeometry, const QRect &availableGeometry, qreal pixelRatio,
                 const QSize &frameSize)
{
    const QRect area = availableArea(availableGeometry, pixelRatio);
    if (availableGeometry != screenGeometry)
        return area;
    const int sides = roomAtEachEdge(area.width(), frameSize.width(), DockRoom);
    const int ends = roomAtEachEdge(area.height(), frameSize.height(), PanelRoom);
    return area.adjusted(sides, ends, -sides, -ends);
}

QSize largestFrame(const QRect &screenGeometry, const QRect &availableGeometry, qreal pixelRatio)
{
    const int width = availableArea(availableGeometry, pixelRatio).width();
    return usableArea(screenGeometry, availableGeometry, pixelRatio, QSize(width, 0)).size();
}

void fitToScreen(QWidget *window)
{
    if (!fitterOf(window))
        new ScreenFitter(window);
}

void refitOnScreen(QWidget *window)
{
    if (ScreenFitter *fitter = fitterOf(window))
        fitter->refit();
}
