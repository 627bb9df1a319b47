#include "formsupport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QToolBox>
#include <QWidget>
#include <QWindow>

void resizeToDesign(QWidget *form, const QSize &designSize)
{
    form->resize(designSize.expandedTo(form->minimumSizeHint()));
}

void growToContents(QWidget *widget, const QSize &designMinimum)
{
    // The layout measures its contents afresh, not from before the change.
    QLayout *layout = widget->layout();
    if (layout) {
        layout->invalidate();
        layout->activate();
    }
    QSize need = designMinimum.expandedTo(widget->minimumSizeHint());
    // A word-wrapped text needs more height the narrower it is.
    if (layout && layout->hasHeightForWidth()) {
        const int width = qMax(widget->width(), need.width());
        need.setHeight(qMax(need.height(), layout->totalHeightForWidth(width)));
    }
    widget->setMinimumSize(need);
    widget->resize(widget->size().expandedTo(need));
}

namespace {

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

// A window with the frame the window system has put around it.
QRect framed(const QWidget *window)
{
    return window->geometry().marginsAdded(shownFrame(window));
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

// Room kept for a panel at the top and at the bottom of a screen whose work
// area the toolkit cannot tell: the panels of common desktops are 24 to 48
// pixels high (GNOME's top bar 32, Xfce's 30, Cinnamon's 40, KDE's 44).
constexpr int PanelRoom = 48;

// The screen a window opens on: its parent's, or its own (the primary one
// until it is placed).
const QScreen *screenOf(const QWidget *window)
{
    const QWidget *parent = window->parentWidget();
    return (parent ? parent->window() : window)->screen();
}

// The available area of a screen. The toolkit divides the device pixels by
// the scale and rounds, so at a scale other than 1 the area can end half a
// pixel past a panel: it loses a pixel on each side.
QRect availableArea(const QScreen *screen)
{
    QRect area = screen->availableGeometry();
    if (screen->devicePixelRatio() != 1.0)
        area.adjust(1, 1, -1, -1);
    return area;
}

// The part of a screen a window of the given frame height may take. Where
// the toolkit gives the whole screen as available (Wayland, several monitors
// under X11, no window manager), the panels are unknown: the part keeps room
// for one at the top and one at the bottom, or, for a window too high for
// both, as much room at each as it can.
QRect areaFor(const QScreen *screen, int frameHeight)
{
    const QRect area = availableArea(screen);
    if (screen->availableGeometry() != screen->geometry())
        return area;
    const int room = qBound(0, (area.height() - frameHeight) / 2, PanelRoom);
    return area.adjusted(0, room, 0, -room);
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
// its screen), where it was centred before it grew, or where the user put it.
enum class Place { Centred, KeepCentre, KeepPlace };

// Sizes a window, whose frame is given, to its screen and places it there;
// returns the geometry it gave.
QRect fit(QWidget *window, Place place, const QMargins &frame)
{
    // Where it is now, before its layout makes it grow.
    const QRect before = window->geometry().marginsAdded(frame);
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
    const QScreen *screen = screenOf(window);
    const bool usersPlace = place == Place::KeepPlace;
    const QRect roomy = usersPlace ? availableArea(screen) : areaFor(screen, 0);
    const QSize room = roomy.size().shrunkBy(frame);

    // Then the pages keep only their width as a minimum, and less of it where
    // the screen is narrower still.
    for (int i = 0; i < boxes.size(); ++i)
        setPageRoom(boxes[i], pages[i].width(), 0);
    layOutNow(window);
    const int excess = window->minimumSizeHint().width() - room.width();
    if (excess > 0) {
        for (int i = 0; i < boxes.size(); ++i)
            setPageRoom(boxes[i], qMax(0, pages[i].width() - excess), 0);
        layOutNow(window);
    }

    // A window the user has sized keeps that size, as far as its contents let it.
    const QSize size = usersPlace ? before.size().shrunkBy(frame) : full;
    QRect placed(QPoint(), size.boundedTo(room).expandedTo(window->minimumSize()));
    placed = placed.marginsAdded(frame);
    const QWidget *parent = window->parentWidget();
    const QRect area = usersPlace ? roomy : areaFor(screen, placed.height());
    if (place == Place::Centred)
        placed.moveCenter(parent ? framed(parent->window()).center() : area.center());
    else if (place == Place::KeepCentre)
        placed.moveCenter(before.center());
    else
        placed.moveTopLeft(before.topLeft());
    placed = movedInside(placed, area).marginsRemoved(frame);
    window->setGeometry(placed);
    return placed;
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
        const bool untouched = m_window->geometry().topLeft() == m_given.topLeft()
            && m_window->size() == m_given.size().expandedTo(m_window->minimumSize());
        fitWith(frameOf(m_window), untouched ? Place::KeepCentre : Place::KeepPlace);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()
            && fittable()) {
            fitWith(frameOf(m_window), Place::Centred);
            // A window learns its own frame once the window manager has
            // framed it; a window without a parent has had no guess at all.
            m_awaitingFrame = true;
            if (QWindow *handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched != m_window && event->type() == QEvent::Expose && m_awaitingFrame
                   && static_cast<QWindow *>(watched)->isExposed()) {
            m_awaitingFrame = false;
            const QMargins frame = shownFrame(m_window);
            if (frame != m_frame)
                fitWith(frame, Place::Centred);
        }
        return false;
    }

private:
    bool fittable() const
    {
        return m_window->isWindow()
            && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }

    void fitWith(const QMargins &frame, Place place)
    {
        m_frame = frame;
        m_given = fit(m_window, place, frame);
    }

    QWidget *m_window;
    QRect m_given;
    QMargins m_frame;
    bool m_awaitingFrame = false;
};

ScreenFitter *fitterOf(QWidget *window)
{
    return window->findChild<ScreenFitter *>(QStringLiteral("screenFitter"),
                                             Qt::FindDirectChildrenOnly);
}

} // namespace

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

QPixmap picture(const QString &name)
{
    const QString path = QStringLiteral(":/images/") + name;
    if (qGuiApp->devicePixelRatio() > 1.0) {
        QString twice = path;
        twice.insert(twice.lastIndexOf('.'), QStringLiteral("@2x"));
        // The reader takes the ratio 2 from the name.
        const QPixmap sharp(twice);
        if (!sharp.isNull())
            return sharp;
    }
    return QPixmap(path);
}

int cellTextWidth(const QTableWidget *table, const QString &text)
{
    // Measured as the table's cells measure their text, grid line included.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int width =
        table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), table).width();
    return width + (table->showGrid() ? 1 : 0);
}

int longestCellWidth(const QTableWidget *table, int column)
{
    int width = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *cell = table->item(row, column))
            width = qMax(width, cellTextWidth(table, cell->text()));
    return width;
}

void showAllColumns(QTableWidget *table)
{
    int width = 2 * table->frameWidth() + table->verticalHeader()->sizeHint().width()
                + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column)
        width += table->columnWidth(column);
    table->setMinimumWidth(qMax(table->minimumWidth(), width));
}

void setForegroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setProgress(QProgressBar *bar, int progress, int total)
{
    if (bar->maximum() != total)
        bar->setRange(0, total);
    if (progress == bar->value() || progress < 0 || (total != 0 && progress > total))
        return;
    bar->setValue(progress);
}
