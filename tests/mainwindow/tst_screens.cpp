#include "everywindow.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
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

QString text(const QRect &rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The area every window's frame must lie in: this screen has no panel of
// its own, so its available area is the whole of it, as the test's screen
// configuration gives it (a screen people have less its panel).
QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Shows a stand-in for the main window, the size of the real one.
bool showOwner(QWidget &owner)
{
    owner.resize(632, 433);
    owner.show();
    return QTest::qWaitForWindowExposed(&owner);
}

// Shows a window; what of its frame lies outside the area, if anything.
QString shownOutside(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return "never shown";
    const QRect frame = window->frameGeometry();
    const QRect area = availableArea();
    return area.contains(frame) ? QString()
                                : QString("frame %1 outside %2").arg(text(frame), text(area));
}

// Puts the main window's stand-in in the middle of the area, or in its
// bottom right corner, from where a dialog centred on it reaches out.
void putOwner(QWidget &owner, bool corner)
{
    QRect frame = owner.frameGeometry();
    if (corner)
        frame.moveBottomRight(availableArea().bottomRight());
    else
        frame.moveCenter(availableArea().center());
    owner.move(frame.topLeft());
}

// The push buttons of a window outside its tool box: the ones that close it.
QList<QPushButton *> bottomButtons(QWidget *window, QToolBox *box)
{
    QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [box](QPushButton *button) { return box->isAncestorOf(button); }),
                  buttons.end());
    return buttons;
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
    // and then only the pages that do not fit scroll; the frame and the
    // buttons below the tool box are inside the area on every opening.
    void dialogFitsTheScreen()
    {
        QFETCH(QString, window);
        const QRect area = availableArea();
        QWidget owner;
        QVERIFY(showOwner(owner));
        const std::unique_ptr<QWidget> dialog = makeWindow(window, QString(), &owner);
        auto *box = dialog->findChild<QToolBox *>();
        QVERIFY(box);

        for (const bool corner : {false, true}) {
            putOwner(owner, corner);
            const QString outside = shownOutside(dialog.get());
            QVERIFY2(outside.isEmpty(), qPrintable(outside));
            const QRect frame = dialog->frameGeometry();
            if (!corner) {
                const QPoint off = frame.center() - owner.frameGeometry().center();
                QVERIFY2(off.manhattanLength() <= 2,
                         qPrintable(QString("centred %1,%2 off").arg(off.x()).arg(off.y())));
            }
            for (QPushButton *button : bottomButtons(dialog.get(), box))
                QVERIFY2(wholeInWindow(button, dialog.get()), qPrintable(button->objectName()));
            // The user can make it lower, and never needs it wider than the screen.
            QVERIFY2(dialog->minimumHeight() < dialog->height(),
                     qPrintable(QString("minimum height %1").arg(dialog->minimumHeight())));
            QVERIFY(dialog->minimumWidth() <= area.width());
            const QStringList faults = pageFaults(box, frame.height() == area.height());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
            dialog->hide();
        }
    }

    void everyWindowStaysInside_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &window : everyWindow())
            if (window != "main")
                QTest::newRow(qPrintable(window)) << window;
    }

    // Centred on a main window in the corner of the screen, each window is
    // moved inside it, frame included, on its first opening and the next.
    void everyWindowStaysInside()
    {
        QFETCH(QString, window);
        QWidget owner;
        QVERIFY(showOwner(owner));
        putOwner(owner, true);
        const std::unique_ptr<QWidget> made = makeWindow(window, "There is no reply", &owner);
        for (int opening = 1; opening <= 2; ++opening) {
            const QString outside = shownOutside(made.get());
            QVERIFY2(outside.isEmpty(),
                     qPrintable(QString("opening %1: %2").arg(opening).arg(outside)));
            made->hide();
        }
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
