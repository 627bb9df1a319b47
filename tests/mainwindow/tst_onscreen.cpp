#include "config.h"
#include "download.h"
#include "everywindow.h"
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "messages.h"
#include "monitor.h"
#include "simnetwork.h"
#include "testregistry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBox>

#include <algorithm>
#include <memory>

namespace {

// A firmware file where users keep them, and the longest version text.
const QString kPath = "/home/administrator/Downloads/firmware/tolm-firmware-255.255.255.bin";
const QString kVersion = "255.255.255";

// The width a push button needs for its icon and text. Its size hint says
// more: the style gives every button with a text at least 80 pixels.
int pushButtonTextWidth(QPushButton *button)
{
    const QString text = QString(button->text()).remove('&');
    if (text.isEmpty())
        return 0;
    int content = button->fontMetrics().horizontalAdvance(text);
    if (!button->icon().isNull())
        content += button->iconSize().width() + 4;
    QStyleOptionButton option;
    option.initFrom(button);
    const QSize need = button->style()->sizeFromContents(
        QStyle::CT_PushButton, &option, QSize(content, button->fontMetrics().height()), button);
    return need.width();
}

QString where(QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                          : widget->objectName();
}

// Everything in a shown window that the user cannot read whole: a label
// narrower or lower than its text, a button, spin box or combo box narrower
// than its contents, a table column narrower than its longest cell or
// scrolled out of sight, anything outside its window, and scroll bars on a
// page.
QStringList cutParts(QWidget *window)
{
    QStringList cut;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        bool shown = false;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().isEmpty())
                continue;
            shown = true;
            const QSize need = label->sizeHint();
            if (label->wordWrap()) {
                const int height = label->heightForWidth(label->width());
                if (label->height() < height)
                    cut << QString("%1: %2 of %3 px high").arg(where(label)).arg(label->height())
                               .arg(height);
            } else if (label->width() < need.width() || label->height() < need.height()) {
                cut << QString("%1: %2 x %3 of %4 x %5 px")
                           .arg(where(label))
                           .arg(label->width())
                           .arg(label->height())
                           .arg(need.width())
                           .arg(need.height());
            }
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            shown = true;
            const int need = pushButtonTextWidth(button);
            if (button->width() < need)
                cut << QString("%1: %2 of %3 px wide").arg(where(button)).arg(button->width())
                           .arg(need);
        } else if (qobject_cast<QAbstractButton *>(widget)
                   || qobject_cast<QAbstractSpinBox *>(widget)
                   || qobject_cast<QComboBox *>(widget)) {
            shown = true;
            if (widget->width() < widget->sizeHint().width())
                cut << QString("%1: %2 of %3 px wide")
                           .arg(where(widget))
                           .arg(widget->width())
                           .arg(widget->sizeHint().width());
        } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            shown = true;
            for (int column = 0; column < table->columnCount(); ++column) {
                int need = 0;
                for (int row = 0; row < table->rowCount(); ++row) {
                    QStyleOptionViewItem option;
                    option.initFrom(table);
                    const QModelIndex index = table->model()->index(row, column);
                    need = qMax(need, table->itemDelegate()->sizeHint(option, index).width());
                }
                // The grid line takes a pixel of each cell.
                need += table->showGrid() ? 1 : 0;
                const int right =
                    table->columnViewportPosition(column) + table->columnWidth(column);
                if (table->columnWidth(column) < need)
                    cut << QString("%1 column %2: %3 of %4 px")
                               .arg(where(table))
                               .arg(column)
                               .arg(table->columnWidth(column))
                               .arg(need);
                else if (right > table->viewport()->width())
                    cut << QString("%1 column %2: ends at %3 of %4 px")
                               .arg(where(table))
                               .arg(column)
                               .arg(right)
                               .arg(table->viewport()->width());
            }
        } else if (auto *area = qobject_cast<QScrollArea *>(widget)) {
            if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
                cut << QString("%1: scroll bars on %2")
                           .arg(where(area))
                           .arg(where(area->widget()));
        }
        if (shown && !wholeInWindow(widget, window))
            cut << QString("%1: outside its window").arg(where(widget));
    }
    return cut;
}

// Notes the paint events of the scan box and of its bar, with the step the
// bar shows when it is painted.
class ScanPaints : public QObject
{
public:
    bool boxPainted = false;
    QList<int> barSteps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (qobject_cast<Download *>(watched))
            boxPainted = true;
        else if (auto *bar = qobject_cast<QProgressBar *>(watched))
            if (qobject_cast<Download *>(bar->window()))
                barSteps << bar->value();
        return false;
    }
};

} // namespace

// What the user sees on a real screen: every text whole, and the scan box
// painted while the scan runs.
class TestOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void everyTextShowsWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");

        const QStringList errors = {
            msg::NoDeviceFound, msg::NoReply, msg::WrongPassword, msg::ConfigWrongPassword,
            msg::ConfigRefused, msg::DefaultsRefused, msg::MonitorFailed, msg::MonitorTimeout,
            msg::NewIPRefused, msg::BadChecksum, msg::FirmwareRefused, msg::UploadCancelled,
            msg::DeviceBlocked, msg::CrcError, msg::PacketTimeout, msg::UploadUnconfirmed,
            msg::fileTooLarge(kPath), msg::fileUnreadable(kPath), msg::tooMuchData(kPath),
            msg::notFirmware(kPath), msg::wrongDevice(kVersion),
            msg::WrongIP, msg::WrongOldPassword, msg::PasswordsDiffer, msg::WrongMac,
            msg::WrongEmail, msg::OneEmail, msg::WrongSms, msg::WrongRing, msg::OneNumber};
        // The file messages share their first words: the tag names the last line too.
        for (const QString &text : errors)
            QTest::addRow("error box: %s", qPrintable(text.left(24) + "|" + text.right(24)))
                << "error" << text << 0;
        for (const QString &text : {QString(msg::UploadQuestion), msg::versionQuestion(kVersion)})
            QTest::addRow("question: %s", qPrintable(text.left(40))) << "question" << text << 0;
        for (const char *text : {msg::ConfigAccepted, msg::DefaultsSet, msg::ClockSet,
                                 msg::NewIPAccepted, msg::FirmwareUploaded})
            QTest::addRow("information: %s", text) << "information" << QString(text) << 0;
        QTest::newRow("upload progress") << "upload" << msg::uploading(kVersion) << 0;
        for (const char *text : {msg::OffLine, msg::Checking, msg::OnLine})
            QTest::addRow("main window: %s", text) << "main" << QString(text) << 0;
        for (const char *form : {"password", "new IP", "new password", "about", "clock", "scan"})
            QTest::addRow("%s", form) << form << QString() << 0;
        for (int page = 0; page < 3; ++page)
            QTest::addRow("monitor page %d", page) << "monitor" << QString() << page;
        for (int page = 0; page < 5; ++page)
            QTest::addRow("configuration page %d", page) << "configuration" << QString() << page;
    }

    void everyTextShowsWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, text);
        QFETCH(int, page);

        // Boxes have the main window's stand-in as their owner, as in the program.
        QWidget owner;
        std::unique_ptr<QWidget> made = makeWindow(window, text, &owner);
        if (auto *monitor = qobject_cast<Monitor *>(made.get()))
            monitor->toolBoxMon->setCurrentIndex(page);
        else if (auto *config = qobject_cast<Config *>(made.get()))
            config->toolBox1->setCurrentIndex(page);
        QVERIFY(made);
        made->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.get()));
        const QStringList cut = cutParts(made.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // The scan keeps the GUI thread to itself for seconds, yet its box is
    // painted when shown and at each step, while the scan still reads and
    // waits. Enough devices answer that no cycle waits long.
    void scanBoxIsPaintedWhileScanning()
    {
        SimNetwork net(25);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScanPaints paints;
        qApp->installEventFilter(&paints);
        window.Scan();
        qApp->removeEventFilter(&paints);

        QVERIFY(paints.boxPainted);
        // A step before the last: cycles, and their waits, were still to come.
        const auto midway = std::find_if(paints.barSteps.begin(), paints.barSteps.end(),
                                         [](int step) { return step > 0 && step < 19; });
        QVERIFY2(midway != paints.barSteps.end(), qPrintable(QString("steps painted: %1")
                                                              .arg(paints.barSteps.size())));
        // The scan itself is unchanged: twenty devices listed.
        QVERIFY(window.MainTable->item(19, 3));
        QVERIFY(window.errDlg->isHidden());
    }
};

TOLM_TEST_CLASS(TestOnScreen)
#include "tst_onscreen.moc"
