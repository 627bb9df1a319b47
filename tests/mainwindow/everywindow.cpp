/*
 * Builds each window of the program by a short name, filled with the longest texts it can show,
 * and checks whether a widget lies wholly inside its window. everyWindow lists the names that
 * makeWindow accepts. makeWindow creates the matching widget, fills it through fillWithLongestRows
 * for the main window or showLongestRecords for the monitor, and hands ownership to the caller in
 * a unique_ptr. wholeInWindow climbs from a widget to the given window, clipping at each level, so
 * a caller can test the layout of any window makeWindow returns.
 */
#include "everywindow.h"

#include "changeip.h"
#include "config.h"
#include "datetime.h"
#include "download.h"
#include "infomes2.h"
#include "infomessage.h"
#include "mainwindow.h"
#include "messageerr.h"
#include "monitor.h"
#include "newpas.h"
#include "password.h"
#include "tolmabout.h"
#include "writing.h"

#include "../monitor/testrecords.h"

#include <QTableWidget>

namespace {

// The main window with the longest texts its table can show: 15-character
// names, the battery status, the largest event count and address.
void fillWithLongestRows(MainWindow &window)
{
    // The columns are name, status, event count and address. The name is 15 'W's, a wide glyph in
    // most fonts, so the widest name is the one measured.
    const QStringList longest = {QString(15, 'W'), "BATTERY", "65535", "255.255.255.255"};
    // Rows come from the table's own rowCount, so every existing row is filled and an empty table
    // gets nothing. setItem gives the table ownership of each new item.
    for (int row = 0; row < window.MainTable->rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            window.MainTable->setItem(row, column, new QTableWidgetItem(longest[column]));
}

} // namespace

QStringList everyWindow()
{
    // Each name here needs its own branch in makeWindow; a name with no branch makes it return
    // null.
    return {"error", "question", "information", "upload", "main", "password", "new IP",
            "new password", "about", "clock", "scan", "monitor", "configuration"};
}

std::unique_ptr<QWidget> makeWindow(const QString &window, const QString &text, QWidget *owner)
{
    // The boxes (error, question, information, upload) show text as their message. The dialogs
    // ignore it, except main, which puts a non-empty text on textLabelOFF.
    if (window == "error") {
        auto *box = new MessageErr(owner, "mes", true);
        box->ShowText(text, QColor(100, 10, 10));
        return std::unique_ptr<QWidget>(box);
    }
    if (window == "question") {
        auto *box = new InfoMessage(owner, "info", true);
        box->showText(text, QColor(0, 0, 120));
        return std::unique_ptr<QWidget>(box);
    }
    if (window == "information") {
        auto *box = new InfoMes2(owner, "mse", true);
        box->SetText(text);
        return std::unique_ptr<QWidget>(box);
    }
    if (window == "upload") {
        auto *box = new Writing(owner, "Wri", false);
        box->SetVersion(text);
        return std::unique_ptr<QWidget>(box);
    }
    if (window == "main") {
        // The main window is made without a parent, so owner is not used in this branch.
        auto *main = new MainWindow;
        fillWithLongestRows(*main);
        // An empty text leaves the label with whatever the window set itself.
        if (!text.isEmpty())
            main->textLabelOFF->setText(text);
        return std::unique_ptr<QWidget>(main);
    }
    if (window == "password")
        return std::make_unique<Password>(owner, "pas", true);
    if (window == "new IP") {
        auto *dialog = new ChangeIP(owner, "info", true);
        // The old-address field gets the longest dotted address, the same one the main table uses.
        dialog->L1text("255.255.255.255");
        return std::unique_ptr<QWidget>(dialog);
    }
    if (window == "new password")
        return std::make_unique<NewPas>(owner, "newpassword", true);
    if (window == "about")
        return std::make_unique<TolmAbout>(owner, "about", Qt::Dialog);
    if (window == "clock") {
        auto *dialog = new DateTime(owner, "datumacas", true);
        // The array is local, so setData sees it only during this call.
        unsigned char time[7] = {99, 12, 28, 3, 23, 58, 58};
        dialog->setData(time);
        return std::unique_ptr<QWidget>(dialog);
    }
    if (window == "scan")
        return std::make_unique<Download>(owner, "mse", true);
    if (window == "monitor") {
        auto *monitor = new Monitor(owner, "Monitor", true);
        // The logs are filled before the widget is returned, so its size is checked with the
        // longest records already shown.
        showLongestRecords(*monitor);
        return std::unique_ptr<QWidget>(monitor);
    }
    if (window == "configuration") {
        auto *config = new Config(owner, "Configure", true);
        config->textLabelSN->setText("FFFFFFFFFFFF");
        config->textLabelFSN->setText("255.255.255");
        return std::unique_ptr<QWidget>(config);
    }
    // Any name outside everyWindow() falls through to null, and the caller must check for it.
    return nullptr;
}

// Every log full, every weekday among the times, each message all 63
// characters.
void showLongestRecords(Monitor &monitor)
{
    const QByteArray text =
        "UPS 4 on battery: 100 % capacity left, shutdown in 59 min 59 s!";
    // Log 1 takes 60 records, and logs 2 and 3 take the first 10 each. Each record goes at slot *
    // logrecord::Length in its buffer; for example, slot 3 starts at 3 * Length.
    for (int slot = 0; slot < 60; ++slot) {
        // slot % 7 sets the fourth field, so slots 0 to 6 give the values 0 to 6, after which they
        // repeat.
        QByteArray record = logRecord({99, 12, 28, slot % 7, 23, 58, 58}, text);
        monitor.setData1(bytes(record), slot * logrecord::Length, logrecord::Length);
        if (slot < 10) {
            monitor.setData2(bytes(record), slot * logrecord::Length, logrecord::Length);
            monitor.setData3(bytes(record), slot * logrecord::Length, logrecord::Length);
        }
    }
    // showData runs only once all three buffers are written.
    monitor.showData();
    unsigned char status[6] = {1, 0, 1, 0, 1, 0};
    monitor.ShowStat(status);
}

bool wholeInWindow(QWidget *widget, QWidget *window)
{
    QRect rect = widget->rect();
    // window must be widget itself or one of its ancestors. When widget is window, the loop does
    // not run and the result is true.
    for (QWidget *w = widget; w != window; w = w->parentWidget()) {
        // Each step moves rect into the parent's coordinates. For example, a 50x20 widget at
        // (10,10) becomes the rect (10,10,50,20) in its parent.
        rect.translate(w->pos());
        // The intersection equals rect only if rect lies wholly inside the parent, so clipping at
        // any level returns false.
        if ((rect & w->parentWidget()->rect()) != rect)
            return false;
    }
    return true;
}
