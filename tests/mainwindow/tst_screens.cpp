#include "everywindow.h"
#include "testregistry.h"

#include "infomessage.h"
#include "messageerr.h"
#include "messages.h"
#include "monitor.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBox>
#include <QWindow>

#include <algorithm>

namespace {

// The panels and docks a window keeps clear of where the screen does not
// tell where they are (the offscreen platform never does): a panel at the
// top and one at the bottom, as high as common desktops' panels, and a dock
// at the left and one at the right, as wide as the widest common dock.
constexpr int PanelHeight = 48;
constexpr int DockWidth = 64;

QString text(const QRectF &rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The screen the windows' owner is on: the last of the desktop's monitors
// from left to right.
QScreen *ownerScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return *std::max_element(screens.begin(), screens.end(), [](QScreen *a, QScreen *b) {
        return a->geometry().x() < b->geometry().x();
    });
}

// Another of the desktop's monitors than the owner's, if there is one.
QScreen *otherScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto other = std::find_if(screens.begin(), screens.end(),
                                    [](QScreen *screen) { return screen != ownerScreen(); });
    return other == screens.end() ? nullptr : *other;
}

// A screen as the test's configuration file describes it, in device pixels:
// the toolkit's own figures are rounded to whole logical pixels.
QRect deviceGeometry(const QScreen *screen)
{
    QFile file(qEnvironmentVariable("QT_QPA_PLATFORM").section("configfile=", 1));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray screens =
            QJsonDocument::fromJson(file.readAll()).object()["screens"].toArray();
        for (const QJsonValue &described : screens)
            if (described["name"].toString() == screen->name())
                return QRect(described["x"].toInt(), described["y"].toInt(),
                             described["width"].toInt(), described["height"].toInt());
    }
    return screen->geometry();
}

// Where a logical rectangle on a screen lies in device pixels.
QRectF inDevicePixels(const QRect &rect, const QScreen *screen)
{
    const QPointF origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return QRectF(origin + (QPointF(rect.topLeft()) - origin) * ratio, QSizeF(rect.size()) * ratio);
}

// The height a dialog may take, frame included, with room for both panels.
qreal heightLeftByPanels(const QScreen *screen)
{
    return deviceGeometry(screen).height() / screen->devicePixelRatio() - 2 * PanelHeight;
}

// The room a panel or dock needs at each of two opposite edges, in device
// pixels: as much as it takes, or half of what a window leaves free, of
// which a logical pixel may go to rounding.
qreal roomNeeded(int room, qreal length, qreal windowLength, qreal ratio)
{
    return qMin(room * ratio, (length - windowLength) / 2 - ratio);
}

// What is wrong with where a shown window lies on a screen, to the device
// pixel: its frame outside the screen, or, unless the user has moved or sized
// it, less room for a panel above or below it than its minimum height leaves,
// or for a dock beside it than its width leaves.
QString placementFault(const QWidget *window, const QScreen *screen, bool placedByUser = false)
{
    const QRectF device = deviceGeometry(screen);
    const QRectF frame = inDevicePixels(window->frameGeometry(), screen);
    if (!device.contains(frame))
        return QString("frame %1 outside the screen %2").arg(text(frame), text(device));
    if (placedByUser)
        return QString();
    const qreal ratio = screen->devicePixelRatio();
    const int margins = window->frameGeometry().height() - window->height();
    const qreal lowest = (window->minimumHeight() + margins) * ratio;
    const qreal panel = roomNeeded(PanelHeight, device.height(), lowest, ratio);
    const qreal above = frame.top() - device.top();
    const qreal below = device.bottom() - frame.bottom();
    if (above < panel || below < panel)
        return QString("frame %1 leaves %2 px above and %3 below for a panel, not %4")
            .arg(text(frame))
            .arg(above)
            .arg(below)
            .arg(panel);
    const qreal dock = roomNeeded(DockWidth, device.width(), frame.width(), ratio);
    const qreal left = frame.left() - device.left();
    const qreal right = device.right() - frame.right();
    if (left < dock || right < dock)
        return QString("frame %1 leaves %2 px at the left and %3 at the right for a dock, not %4")
            .arg(text(frame))
            .arg(left)
            .arg(right)
            .arg(dock);
    return QString();
}

// Shows a stand-in for the main window, the size of the real one.
bool showOwner(QWidget &owner)
{
    owner.resize(632, 433);
    owner.show();
    return QTest::qWaitForWindowExposed(&owner);
}

// Shows a window; what is wrong with where it lies on the screen, if anything.
QString shownFault(QWidget *window, const QScreen *screen)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return "never shown";
    return placementFault(window, screen);
}

// Where the main window's stand-in goes on its screen: in the middle, or
// where a dialog centred on it reaches out, at the left edge or in the
// bottom right corner.
enum class OwnerAt { Middle, LeftEdge, Corner };

void putOwner(QWidget &owner, OwnerAt at)
{
    QRect frame = owner.frameGeometry();
    const QRect screen = ownerScreen()->geometry();
    frame.moveCenter(screen.center());
    if (at == OwnerAt::LeftEdge)
        frame.moveLeft(screen.left());
    else if (at == OwnerAt::Corner)
        frame.moveBottomRight(screen.bottomRight());
    owner.move(frame.topLeft());
}

// How far a window's frame is off centre on a rectangle (another window's
// frame, a screen).
QString offCentre(const QWidget *window, const QRect &on)
{
    const QPoint off = window->frameGeometry().center() - on.center();
    return off.manhattanLength() <= 2 ? QString()
                                      : QString("centred %1,%2 off").arg(off.x()).arg(off.y());
}

// Fails with what a check found wrong, if anything.
#define VERIFY_NO_FAULT(check)                                                                     \
    do {                                                                                           \
        const QString found = (check);                                                             \
        QVERIFY2(found.isEmpty(), qPrintable(found));                                              \
    } while (false)

// The push buttons of a window that lie outside a scrolled part but are not
// whole: out of the user's reach.
QStringList buttonsOutOfReach(QWidget *window)
{
    QStringList cut;
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (!button->isVisibleTo(window))
            continue;
        bool scrolled = false;
        for (QWidget *w = button->parentWidget(); w != window; w = w->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(w);
        if (!scrolled && !wholeInWindow(button, window))
            cut << button->objectName();
    }
    return cut;
}

QScrollArea *scrollAreaOf(QWidget *page)
{
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    return nullptr;
}

// A field or text of a page, not a part of a table on it.
bool isField(QWidget *widget, QWidget *page)
{
    if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
        && !qobject_cast<QLineEdit *>(widget) && !qobject_cast<QAbstractSpinBox *>(widget)
        && !qobject_cast<QComboBox *>(widget))
        return false;
    for (QWidget *w = widget->parentWidget(); w != page; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(w))
            return false;
    return true;
}

// What is wrong with the pages of a dialog's tool box: a page that scrolls
// although the dialog could have grown to show it whole, one that scrolls
// sideways, a field that scrolling cannot bring into sight.
QStringList pageFaults(QToolBox *box, bool filled)
{
    QStringList faults;
    const int current = box->currentIndex();
    for (int index = 0; index < box->count(); ++index) {
        box->setCurrentIndex(index);
        QWidget *page = box->widget(index);
        QScrollArea *area = scrollAreaOf(page);
        // The newly shown page takes its size from the box's layout.
        QTest::qWait(1);
        if (area->horizontalScrollBar()->isVisible())
            faults << QString("page %1 scrolls sideways").arg(index);
        if (area->verticalScrollBar()->isVisible() && !filled)
            faults << QString("page %1 scrolls although the screen has room").arg(index);
        const auto widgets = page->findChildren<QWidget *>();
        for (QWidget *field : widgets) {
            if (!field->isVisibleTo(page) || !isField(field, page))
                continue;
            // The whole field (for a line edit, ensureWidgetVisible() brings
            // only its cursor into sight); ensureVisible() counts the pixel
            // past the viewport's edge as inside.
            const QRect inPage(field->mapTo(page, QPoint()), field->size());
            area->ensureVisible(inPage.center().x(), inPage.center().y(),
                                inPage.width() / 2 + 1, inPage.height() / 2 + 1);
            const QRect shown(field->mapTo(area->viewport(), QPoint()), field->size());
            if (!area->viewport()->rect().contains(shown))
                faults << QString("page %1: %2 cannot be scrolled into sight")
                              .arg(index)
                              .arg(field->objectName());
        }
    }
    box->setCurrentIndex(current);
    return faults;
}

// Whether an icon holds a picture drawn for the ratio, not one to be
// enlarged: at least its smallest picture's size times the ratio.
bool sharpAt(const QIcon &icon, qreal ratio)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return false;
    const QSize base = *std::min_element(sizes.begin(), sizes.end(),
                                         [](QSize a, QSize b) { return a.width() < b.width(); });
    return std::any_of(sizes.begin(), sizes.end(), [&](QSize size) {
        return size.width() >= base.width() * ratio && size.height() >= base.height() * ratio;
    });
}

// Maximises a window as it is first exposed, before the program sees the
// exposure, as a window manager does that maximises a window as it maps it.
class MaximiseWhenMapped : public QObject
{
public:
    explicit MaximiseWhenMapped(QWidget *window) : m_window(window)
    {
        // Filters installed later see an event first.
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_mapped) {
            m_mapped = true;
            m_window->setWindowState(Qt::WindowMaximized);
            // The window system tells the program of it, and of the geometry
            // that goes with it, before the program sees the exposure.
            QCoreApplication::processEvents();
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_mapped = false;
};

} // namespace

// The windows on the screens people have. Each function runs once on each
// screen of the table in tests/CMakeLists.txt.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void dialogFitsTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("configuration") << "configuration";
        QTest::newRow("monitor") << "monitor";
    }

    // At its full size where the screen has room, smaller where it has not,
    // and then only the pages that do not fit scroll; the frame is inside
    // the screen with room for its panels and docks, and the buttons below
    // the tool box are whole, on every opening: over a main window in the
    // middle of the screen, beside a dock at the left edge, or in the corner.
    void dialogFitsTheScreen()
    {
        QFETCH(QString, window);
        QScreen *screen = ownerScreen();
        QWidget owner;
        QVERIFY(showOwner(owner));
        const std::unique_ptr<QWidget> dialog = makeWindow(window, QString(), &owner);
        auto *box = dialog->findChild<QToolBox *>();
        QVERIFY(box);

        for (const OwnerAt at : {OwnerAt::Middle, OwnerAt::LeftEdge, OwnerAt::Corner}) {
            putOwner(owner, at);
            VERIFY_NO_FAULT(shownFault(dialog.get(), screen));
            if (at == OwnerAt::Middle)
                VERIFY_NO_FAULT(offCentre(dialog.get(), owner.frameGeometry()));
            const QStringList cut = buttonsOutOfReach(dialog.get());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
            // The user can make it lower, and never needs it wider than the screen.
            QVERIFY2(dialog->minimumHeight() < dialog->height(),
                     qPrintable(QString("minimum height %1").arg(dialog->minimumHeight())));
            QVERIFY(dialog->minimumWidth() <= screen->geometry().width());
            const bool filled = dialog->frameGeometry().height() + 2 >= heightLeftByPanels(screen);
            const QStringList faults = pageFaults(box, filled);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
            dialog->hide();
        }
    }

    void everyWindowStaysInside_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &window : everyWindow())
            QTest::newRow(qPrintable(window)) << window;
    }

    // Centred on a main window in the corner of the screen, each window is
    // moved inside it, frame included, with room for the panels and docks,
    // and its buttons are whole, on its first opening and the next. The main
    // window opens on the primary screen.
    void everyWindowStaysInside()
    {
        QFETCH(QString, window);
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, OwnerAt::Corner);
        const std::unique_ptr<QWidget> made = makeWindow(window, "There is no reply", &owner);
        QScreen *screen = window == "main" ? QGuiApplication::primaryScreen() : ownerScreen();
        for (int opening = 1; opening <= 2; ++opening) {
            const QString fault = shownFault(made.get(), screen);
            QVERIFY2(fault.isEmpty(), qPrintable(QString("opening %1: %2").arg(opening).arg(fault)));
            const QStringList cut = buttonsOutOfReach(made.get());
            QVERIFY2(cut.isEmpty(), qPrintable(QString("opening %1: %2 cut")
                                                   .arg(opening)
                                                   .arg(cut.join(", "))));
            made->hide();
        }
    }

    // The main window opens at its design size where the screen has room for
    // it and the panels, smaller where it has not, centred on the primary
    // screen, which need not be the one at the desktop's origin.
    void mainWindowFitsTheScreen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        const std::unique_ptr<QWidget> main = makeWindow("main", QString(), nullptr);
        // Its design size, or wider where the table's columns need it.
        const QSize design = main->size().expandedTo(main->minimumSizeHint());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        VERIFY_NO_FAULT(placementFault(main.get(), screen));
        VERIFY_NO_FAULT(offCentre(main.get(), screen->geometry()));
        const int margins = main->frameGeometry().height() - main->height();
        if (design.height() + margins <= heightLeftByPanels(screen))
            QCOMPARE(main->size(), design);
        else
            QVERIFY2(main->height() < design.height(),
                     qPrintable(QString("%1 px high").arg(main->height())));
    }

    void monitorKeepsItsPlaceAsRecordsArrive_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("left as opened") << "";
        QTest::newRow("moved by the user") << "moved";
        QTest::newRow("made lower by the user") << "lowered";
        if (otherScreen())
            QTest::newRow("moved onto the other screen") << "moved away";
    }

    // The records arrive after the monitor is shown, and its columns widen
    // to the longest message: it keeps its centre on the main window, or,
    // moved or resized by the user, where and as high as the user left it,
    // inside the screen it is on. Then the date format switched and switched
    // back leaves it where it is. Opened again, it is centred again.
    void monitorKeepsItsPlaceAsRecordsArrive()
    {
        QFETCH(QString, user);
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, OwnerAt::Middle);
        Monitor monitor(&owner, "Monitor", true);
        VERIFY_NO_FAULT(shownFault(&monitor, ownerScreen()));
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));

        // Up towards where a panel may be, lower, or into the middle of
        // another monitor.
        QScreen *screen = ownerScreen();
        if (user == "moved") {
            monitor.move(monitor.pos() - QPoint(30, 20));
        } else if (user == "lowered") {
            monitor.resize(monitor.width(), qMax(monitor.minimumHeight(), monitor.height() - 20));
        } else if (user == "moved away") {
            screen = otherScreen();
            QRect frame = monitor.frameGeometry();
            frame.moveCenter(screen->geometry().center());
            monitor.move(frame.topLeft());
            QCOMPARE(monitor.screen(), screen);
        }
        const QRect left = monitor.frameGeometry();
        const int width = monitor.width();
        showLongestRecords(monitor);
        QVERIFY2(monitor.width() > width, "the columns did not widen");
        QCOMPARE(monitor.screen(), screen);
        VERIFY_NO_FAULT(placementFault(&monitor, screen, !user.isEmpty()));
        if (user.isEmpty()) {
            VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
        } else {
            QCOMPARE(monitor.frameGeometry().topLeft(), left.topLeft());
            QCOMPARE(monitor.frameGeometry().height(), left.height());
        }
        const QRect shown = monitor.frameGeometry();
        for (QRadioButton *order : {monitor.radioButtonM, monitor.radioButtonD}) {
            order->click();
            QCOMPARE(monitor.frameGeometry(), shown);
        }

        monitor.hide();
        VERIFY_NO_FAULT(shownFault(&monitor, ownerScreen()));
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
        monitor.showData();
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
    }

    void boxKeepsItsCentreAsItsTextGrows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("error") << "error";
        QTest::newRow("question") << "question";
    }

    // A box on screen that is given a longer text grows about the centre it
    // had, on the main window, and stays inside the screen.
    void boxKeepsItsCentreAsItsTextGrows()
    {
        QFETCH(QString, window);
        QScreen *screen = ownerScreen();
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, OwnerAt::Middle);
        const std::unique_ptr<QWidget> box = makeWindow(window, msg::CrcError, &owner);
        VERIFY_NO_FAULT(shownFault(box.get(), screen));
        VERIFY_NO_FAULT(offCentre(box.get(), owner.frameGeometry()));
        const int width = box->width();
        if (auto *error = qobject_cast<MessageErr *>(box.get()))
            error->ShowText(msg::UploadUnconfirmed, QColor(100, 10, 10));
        else
            qobject_cast<InfoMessage *>(box.get())->showText(msg::UploadUnconfirmed, Qt::black);
        QVERIFY2(box->width() > width, "the box did not grow");
        VERIFY_NO_FAULT(placementFault(box.get(), screen));
        VERIFY_NO_FAULT(offCentre(box.get(), owner.frameGeometry()));
    }

    // A main window that the window manager maximises as it maps it stays
    // as large as the window manager made it once it is on screen.
    void maximisedMainWindowIsLeftAlone()
    {
        const std::unique_ptr<QWidget> main = makeWindow("main", QString(), nullptr);
        main->show();
        MaximiseWhenMapped windowManager(main.get());
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        // The geometries asked for arrive after the exposure.
        QCoreApplication::processEvents();
        QVERIFY(main->isMaximized());
        // Less a pixel that goes to rounding at a fractional scale.
        const QSize missing =
            main->screen()->availableGeometry().size() - main->frameGeometry().size();
        QVERIFY2(missing.width() <= 1 && missing.height() <= 1,
                 qPrintable(QString("%1 x %2 px short of the screen's area")
                                .arg(missing.width())
                                .arg(missing.height())));
    }

    void picturesAreDrawnForTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &window : everyWindow())
            QTest::newRow(qPrintable(window)) << window;
    }

    // Every picture shown (label pictures, button and window icons) has a
    // source drawn for the screen's pixel ratio, none a smaller one enlarged.
    void picturesAreDrawnForTheScreen()
    {
        QFETCH(QString, window);
        QWidget owner;
        const std::unique_ptr<QWidget> made = makeWindow(window, "There is no reply", &owner);
        made->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.get()));
        const qreal ratio = made->devicePixelRatio();
        QStringList enlarged;
        const auto labels = made->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->isVisibleTo(made.get()) && !label->pixmap().isNull()
                && label->pixmap().devicePixelRatio() < ratio)
                enlarged << label->objectName();
        const auto buttons = made->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons)
            if (button->isVisibleTo(made.get()) && !button->icon().isNull()
                && !sharpAt(button->icon(), ratio))
                enlarged << button->objectName();
        if (!made->windowIcon().isNull() && !sharpAt(made->windowIcon(), ratio))
            enlarged << "window icon";
        QVERIFY2(enlarged.isEmpty(), qPrintable(QString("at ratio %1: %2")
                                                    .arg(ratio)
                                                    .arg(enlarged.join(", "))));
    }
};

TOLM_TEST_CLASS(TestScreens)
#include "tst_screens.moc"
