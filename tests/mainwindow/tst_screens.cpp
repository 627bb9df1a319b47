#include "everywindow.h"
#include "testregistry.h"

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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBox>

#include <algorithm>

namespace {

// The panels a window keeps clear of where the screen does not tell where
// they are (the offscreen platform never does): one at the top and one at
// the bottom, as high as common desktops' panels.
constexpr int PanelHeight = 48;

QString text(const QRectF &rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The screen the windows' owner is on: the last of the desktop's monitors.
QScreen *ownerScreen()
{
    return QGuiApplication::screens().last();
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
qreal roomyHeight(const QScreen *screen)
{
    return deviceGeometry(screen).height() / screen->devicePixelRatio() - 2 * PanelHeight;
}

// What is wrong with where a shown window lies on a screen, to the device
// pixel: its frame outside the screen, or, unless the user has put it there,
// less room for a panel above or below it than its minimum height leaves.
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
    const qreal spare = device.height() - (window->minimumHeight() + margins) * ratio;
    // A logical pixel of it may go to rounding.
    const qreal need = qMin(PanelHeight * ratio, spare / 2 - ratio);
    const qreal above = frame.top() - device.top();
    const qreal below = device.bottom() - frame.bottom();
    if (above < need || below < need)
        return QString("frame %1 leaves %2 px above and %3 below for a panel, not %4")
            .arg(text(frame))
            .arg(above)
            .arg(below)
            .arg(need);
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

// Puts the main window's stand-in in the middle of its screen, or in its
// bottom right corner, from where a dialog centred on it reaches out.
void putOwner(QWidget &owner, bool corner)
{
    QRect frame = owner.frameGeometry();
    const QRect screen = ownerScreen()->geometry();
    if (corner)
        frame.moveBottomRight(screen.bottomRight());
    else
        frame.moveCenter(screen.center());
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
    // the screen with room for its panels, and the buttons below the tool
    // box are whole, on every opening.
    void dialogFitsTheScreen()
    {
        QFETCH(QString, window);
        QScreen *screen = ownerScreen();
        QWidget owner;
        QVERIFY(showOwner(owner));
        const std::unique_ptr<QWidget> dialog = makeWindow(window, QString(), &owner);
        auto *box = dialog->findChild<QToolBox *>();
        QVERIFY(box);

        for (const bool corner : {false, true}) {
            putOwner(owner, corner);
            VERIFY_NO_FAULT(shownFault(dialog.get(), screen));
            if (!corner)
                VERIFY_NO_FAULT(offCentre(dialog.get(), owner.frameGeometry()));
            const QStringList cut = buttonsOutOfReach(dialog.get());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
            // The user can make it lower, and never needs it wider than the screen.
            QVERIFY2(dialog->minimumHeight() < dialog->height(),
                     qPrintable(QString("minimum height %1").arg(dialog->minimumHeight())));
            QVERIFY(dialog->minimumWidth() <= screen->geometry().width());
            const bool filled = dialog->frameGeometry().height() + 2 >= roomyHeight(screen);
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
    // moved inside it, frame included, with room for the panels, and its
    // buttons are whole, on its first opening and the next. The main window
    // opens on the primary screen.
    void everyWindowStaysInside()
    {
        QFETCH(QString, window);
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, true);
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
    // it and the panels, smaller where it has not, centred on its screen.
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
        if (design.height() + margins <= roomyHeight(screen))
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
    }

    // The records arrive after the monitor is shown, and its columns widen
    // to the longest message: it keeps its centre on the main window, or,
    // moved or resized by the user, where and as high as the user left it,
    // inside the screen. Opened again, it is centred again.
    void monitorKeepsItsPlaceAsRecordsArrive()
    {
        QFETCH(QString, user);
        QScreen *screen = ownerScreen();
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, false);
        Monitor monitor(&owner, "Monitor", true);
        VERIFY_NO_FAULT(shownFault(&monitor, screen));
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));

        // Up towards where a panel may be, or lower.
        if (user == "moved")
            monitor.move(monitor.pos() - QPoint(30, 20));
        else if (user == "lowered")
            monitor.resize(monitor.width(), qMax(monitor.minimumHeight(), monitor.height() - 20));
        const QRect left = monitor.frameGeometry();
        const int width = monitor.width();
        showLongestRecords(monitor);
        QVERIFY2(monitor.width() > width, "the columns did not widen");
        VERIFY_NO_FAULT(placementFault(&monitor, screen, user == "moved"));
        if (user.isEmpty()) {
            VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
        } else {
            QCOMPARE(monitor.frameGeometry().topLeft(), left.topLeft());
            QCOMPARE(monitor.frameGeometry().height(), left.height());
        }

        monitor.hide();
        VERIFY_NO_FAULT(shownFault(&monitor, screen));
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
        monitor.showData();
        VERIFY_NO_FAULT(offCentre(&monitor, owner.frameGeometry()));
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
