/*
 * Tests the Monitor dialog. ShowStat turns status bytes into coloured Connect or Disconnect
 * labels. setData1, setData2 and setData3 copy raw bytes into the UPS, success-login and
 * error-login stores. showData then turns the 70-byte records held in those stores into rows of
 * tableUL, tableSL and tableEL, stopping at the first empty slot. Stores keep their bytes between
 * calls until clearLogs empties them. The radio buttons switch the dates between day-first and
 * month-first order. MonitorProbe opens the stores so the tests can read the clamped values and
 * the bounds of each copy.
 */
#include "monitorprobe.h"
#include "testrecords.h"
#include "testregistry.h"

#include <QTest>
#include <climits>

namespace {

using Store = void (Monitor::*)(unsigned char *, int, int);

// The texts of one table column, rows without an item as "(none)".
QStringList column(const QTableWidget *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Rows that were never filled have no item at all, so a null item is marked rather than
        // read.
        const QTableWidgetItem *cell = table->item(row, col);
        texts << (cell ? cell->text() : QString("(none)"));
    }
    return texts;
}

// Hands records to the dialog the way the monitor command does: slot after
// slot from 0, 70 bytes each.
void fill(Monitor &dialog, Store store, const QList<QByteArray> &records)
{
    // Slot n starts at n * 70 bytes, so slot 2 is copied to offset 140.
    for (int slot = 0; slot < records.size(); ++slot) {
        QByteArray record = records[slot];
        (dialog.*store)(bytes(record), slot * logrecord::Length, logrecord::Length);
    }
}

QByteArray message(const char *text, int n)
{
    // message("ups", 5) gives "ups 5".
    return QByteArray(text) + ' ' + QByteArray::number(n);
}

} // namespace

// The monitor dialog: status labels, the three log tables and their stores.
class TestMonitorDialog : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        MonitorProbe dialog(nullptr, "Monitor", true);
        QCOMPARE(dialog.objectName(), QString("Monitor"));
        QCOMPARE(dialog.windowTitle(), QString("Monitor"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.toolBoxMon->count(), 3);
        QCOMPARE(dialog.toolBoxMon->itemText(0), QString("UPS log"));
        QCOMPARE(dialog.toolBoxMon->itemText(1), QString("Success login"));
        QCOMPARE(dialog.toolBoxMon->itemText(2), QString("Error login"));
        QCOMPARE(dialog.toolBoxMon->currentIndex(), 0);

        // The UPS log has 60 rows, and each login log has 10.
        const QList<QPair<QTableWidget *, int>> tables = {
            {dialog.tableUL, 60}, {dialog.tableSL, 10}, {dialog.tableEL, 10}};
        for (const auto &[table, rows] : tables) {
            QCOMPARE(table->rowCount(), rows);
            QCOMPARE(table->columnCount(), 2);
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Time"));
            QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Message"));
            // Minimums: a column grows to its longest text in the font in use.
            QVERIFY(table->columnWidth(0) >= 130);
            QVERIFY(table->columnWidth(1) >= 350);
            QVERIFY(!table->tabKeyNavigation());
        }
        // The failed-login table keeps its place in its page and stays inside it.
        dialog.toolBoxMon->setCurrentIndex(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.tableEL->pos(), QPoint(20, 0));
        QVERIFY(dialog.page3->rect().contains(dialog.tableEL->geometry()));

        QCOMPARE(dialog.textLabelS1->text(), QString("<font color=\"#00aa00\">Connect</font>"));
        QCOMPARE(dialog.textLabelS2->text(), QString("<font color=\"#ff0000\">Disconnect</font>"));
        QCOMPARE(dialog.textLabelS3->text(), QString("textLabel7"));
        QCOMPARE(dialog.textLabelE1->text(), QString("textLabel12"));
        QCOMPARE(dialog.textLabel9->text(), QString("GSM gateway:"));
        QCOMPARE(dialog.textLabel11->text(), QString("ETH0:"));

        QVERIFY(dialog.radioButtonD->isChecked());
        QVERIFY(!dialog.radioButtonM->isChecked());
        QCOMPARE(dialog.pushButtonMC->text(), QString("&Close"));
        QVERIFY(!dialog.pushButtonMC->autoDefault());

        // All three stores start zeroed, so a fresh dialog has no records to show.
        for (const unsigned char *store : {dialog.logBufUL, dialog.logBufSL, dialog.logBufEL})
            QVERIFY(std::all_of(store, store + Monitor::StoreSize,
                                [](unsigned char b) { return b == 0; }));

        // Closing only hides: the next command shows the same dialog again.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.pushButtonMC->click();
        QVERIFY(!dialog.isVisible());
    }

    void status()
    {
        Monitor dialog;
        // Only 1 reads as Connect; 0 and 2 both give Disconnect. The bytes map in order to S1, S2,
        // S3, S4, G1 and E1.
        unsigned char status[] = {1, 0, 2, 1, 1, 0};
        dialog.ShowStat(status);
        const QString on = "<font color=\"#00aa00\">Connect</font>";
        const QString off = "<font color=\"#ff0000\">Disconnect</font>";
        QCOMPARE(dialog.textLabelS1->text(), on);
        QCOMPARE(dialog.textLabelS2->text(), off);
        QCOMPARE(dialog.textLabelS3->text(), off);
        QCOMPARE(dialog.textLabelS4->text(), on);
        QCOMPARE(dialog.textLabelG1->text(), on);
        QCOMPARE(dialog.textLabelE1->text(), off);
    }

    // Each log goes to its own table, clamped in its store, in the order the
    // radio buttons choose.
    void logsAndDateOrder()
    {
        MonitorProbe dialog(nullptr, "Monitor", true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The second record is out of range in five fields: day 30 of February 2004 becomes 29,
        // weekday 7 becomes 6, hour 24 becomes 23, and minute and second 60 become 59.
        fill(dialog, &Monitor::setData1,
             {logRecord({5, 3, 7, 1, 9, 5, 2}, "UPS 1 on battery"),
              logRecord({4, 2, 30, 7, 24, 60, 60}, "UPS 2 \xe9v\xe9nement")});
        fill(dialog, &Monitor::setData2, {logRecord({8, 12, 1, 1, 0, 0, 0}, "admin")});
        // Year value 100 becomes 99, shown as 2099. The message fills all 63 bytes with no
        // terminator, and the "next" beyond them is cut off by logRecord.
        fill(dialog, &Monitor::setData3,
             {logRecord({100, 1, 31, 0, 23, 59, 59}, QByteArray(63, 'e') + "next")});
        dialog.showData();

        // Each date reads weekday, day, month, year and time in day-first order. The third slot is
        // empty, so row 2 gets no item.
        QCOMPARE(column(dialog.tableUL, 0).mid(0, 3),
                 QStringList({"Mon  07. 03. 2005  09:05:02", "Sat  29. 02. 2004  23:59:59",
                              "(none)"}));
        // Message bytes are read as Latin-1, so 0xE9 shows as é.
        QCOMPARE(column(dialog.tableUL, 1).mid(0, 3),
                 QStringList({"UPS 1 on battery", QString::fromUtf8("UPS 2 événement"),
                              "(none)"}));
        QCOMPARE(column(dialog.tableSL, 0).first(), QString("Mon  01. 12. 2008  00:00:00"));
        QCOMPARE(column(dialog.tableSL, 1).first(), QString("admin"));
        QCOMPARE(column(dialog.tableEL, 0).first(), QString("Sun  31. 01. 2099  23:59:59"));
        QCOMPARE(column(dialog.tableEL, 1).first(), QString(63, 'e'));

        // The clamped values are kept in the stores.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(dialog.logBufUL + 70), 7),
                 QByteArray("\x04\x02\x1d\x06\x17\x3b\x3b", 7));
        // Slot 1 of the UPS store now holds 4, 2, 29, 6, 23, 59, 59, and the error store's year
        // byte holds 99.
        QCOMPARE(dialog.logBufEL[0], 99);

        // Switching to month-first redraws every table at once, without another showData.
        QTest::mouseClick(dialog.radioButtonM, Qt::LeftButton);
        QVERIFY(dialog.radioButtonM->isChecked());
        QVERIFY(!dialog.radioButtonD->isChecked());
        // Only day and month swap places; the weekday, year and time stay where they were.
        QCOMPARE(column(dialog.tableUL, 0).mid(0, 2),
                 QStringList({"Mon  03. 07. 2005  09:05:02", "Sat  02. 29. 2004  23:59:59"}));
        QCOMPARE(column(dialog.tableSL, 0).first(), QString("Mon  12. 01. 2008  00:00:00"));
        QCOMPARE(column(dialog.tableEL, 0).first(), QString("Sun  01. 31. 2099  23:59:59"));
        QCOMPARE(column(dialog.tableUL, 1).first(), QString("UPS 1 on battery"));

        // Switching back to day-first restores the first layout.
        QTest::mouseClick(dialog.radioButtonD, Qt::LeftButton);
        QCOMPARE(column(dialog.tableUL, 0).first(), QString("Mon  07. 03. 2005  09:05:02"));
    }

    // The first empty slot ends a log; rows not reached keep their text.
    void emptySlotEndsLog_data()
    {
        QTest::addColumn<QByteArray>("gap");
        // An all-zero record, or one with month or day 0, counts as an empty slot.
        QTest::newRow("all zero") << logRecord({});
        QTest::newRow("month 0") << logRecord({5, 0, 7, 1, 9, 5, 2}, "hidden");
        QTest::newRow("day 0") << logRecord({5, 3, 0, 1, 9, 5, 2}, "hidden");
    }

    void emptySlotEndsLog()
    {
        QFETCH(QByteArray, gap);
        Monitor dialog;
        dialog.tableSL->setItem(2, 1, new QTableWidgetItem("earlier"));
        dialog.tableSL->setItem(3, 1, new QTableWidgetItem("earlier"));
        fill(dialog, &Monitor::setData2,
             {logRecord({5, 3, 7, 1, 9, 5, 2}, "slot 0"), logRecord({5, 3, 8, 2, 9, 5, 2}, "slot 1"),
              gap, logRecord({5, 3, 9, 3, 9, 5, 2}, "slot 3")});
        dialog.showData();

        // Slot 3 is never shown: rows 2 and 3 keep their earlier text, and row 4 stays without an
        // item.
        QCOMPARE(column(dialog.tableSL, 1).mid(0, 5),
                 QStringList({"slot 0", "slot 1", "earlier", "earlier", "(none)"}));
        // The empty slot writes nothing, not even a blank time.
        QCOMPARE(column(dialog.tableSL, 0)[2], QString("(none)"));
        // The other logs are all zero: their tables stay untouched.
        QVERIFY(!dialog.tableUL->item(0, 0));
        QVERIFY(!dialog.tableEL->item(0, 0));
    }

    // A store with more records than its table shows fills every row.
    void fullTables()
    {
        Monitor dialog;
        QList<QByteArray> ups, logins;
        // 61 records against 60 rows, so the last record is not shown.
        for (int n = 0; n < 61; ++n)
            ups << logRecord({9, 1 + n % 12, 1 + n % 28, n % 7, n % 24, n, n}, message("ups", n));
        for (int n = 0; n < 11; ++n)
            logins << logRecord({9, 1, 1 + n, n % 7, 12, 0, 0}, message("login", n));
        fill(dialog, &Monitor::setData1, ups);
        fill(dialog, &Monitor::setData3, logins);
        dialog.showData();

        QCOMPARE(dialog.tableUL->rowCount(), 60);
        QCOMPARE(dialog.tableEL->rowCount(), 10);
        QCOMPARE(dialog.tableUL->item(59, 1)->text(), QString("ups 59"));
        // Row 59 comes from n = 59: month 1 + 59 % 12 = 12, day 1 + 59 % 28 = 4, weekday 59 % 7 =
        // 3 (Wednesday), hour 59 % 24 = 11, year value 9 giving 2009.
        QCOMPARE(dialog.tableUL->item(59, 0)->text(), QString("Wed  04. 12. 2009  11:59:59"));
        // setData3 fills the error-login table, which also stops at 10 rows out of 11 records.
        QCOMPARE(dialog.tableEL->item(9, 1)->text(), QString("login 9"));
    }

    // A second fill with fewer records shows the earlier ones behind its own,
    // unless the logs were cleared in between.
    void secondFill()
    {
        Monitor dialog;
        QList<QByteArray> first, second;
        for (int n = 0; n < 5; ++n)
            first << logRecord({6, 5, 1 + n, 1, 10, 0, 0}, message("first", n));
        for (int n = 0; n < 2; ++n)
            second << logRecord({7, 6, 10 + n, 2, 11, 0, 0}, message("second", n));
        fill(dialog, &Monitor::setData1, first);
        dialog.showData();
        // Only slots 0 and 1 are overwritten; slots 2 to 4 still hold the first fill's bytes.
        fill(dialog, &Monitor::setData1, second);
        dialog.showData();

        QCOMPARE(column(dialog.tableUL, 1).mid(0, 6),
                 QStringList({"second 0", "second 1", "first 2", "first 3", "first 4",
                              "(none)"}));
        // Row 1 is "second 1": day 10 + 1 = 11, June 2007 at 11:00, a Tuesday from weekday byte 2.
        QCOMPARE(dialog.tableUL->item(1, 0)->text(), QString("Tue  11. 06. 2007  11:00:00"));
        // Row 2 still comes from "first 2": day 1 + 2 = 3, May 2006.
        QCOMPARE(dialog.tableUL->item(2, 0)->text(), QString("Mon  03. 05. 2006  10:00:00"));

        // clearLogs empties the stores, so only the two new records remain.
        dialog.clearLogs();
        fill(dialog, &Monitor::setData1, second);
        dialog.showData();
        QCOMPARE(column(dialog.tableUL, 1).mid(0, 3),
                 QStringList({"second 0", "second 1", "(none)"}));
        // The rows shown before are gone as well: row 2 is left with no item.
        QCOMPARE(column(dialog.tableUL, 0)[2], QString("(none)"));
    }

    // A copy must lie wholly inside its 16384-byte store; any other is refused
    // and leaves all three stores as they were.
    void storeBounds_data()
    {
        QTest::addColumn<int>("store");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("copied");

        const int size = Monitor::StoreSize;
        for (int store = 1; store <= 3; ++store) {
            auto row = [store](const char *name, int offset, int length, bool copied) {
                QTest::addRow("setData%d: %s", store, name) << store << offset << length << copied;
            };
            row("first slot", 0, 70, true);
            // 233 * 70 = 16310, so the copy ends at 16380, four bytes short of the end.
            row("last whole slot", 233 * 70, 70, true);
            row("ends at the store's end", size - 70, 70, true);
            row("whole store", 0, size, true);
            row("starts before the store", -1, 70, false);
            // 16384 - 69 + 70 = 16385, one byte past the end.
            row("ends one byte past", size - 69, 70, false);
            row("starts at the end", size, 1, false);
            row("longer than the store", 0, size + 1, false);
            row("negative length", 70, -70, false);
            // offset + length would overflow int here; the copy is still refused.
            row("offset near INT_MAX", INT_MAX - 10, 70, false);
            row("length near INT_MAX", 70, INT_MAX, false);
            // A negative offset and a negative length, whose sum also overflows.
            row("offset and length near INT_MIN", INT_MIN, INT_MIN + 5, false);
        }
    }

    void storeBounds()
    {
        QFETCH(int, store);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(bool, copied);

        MonitorProbe dialog;
        // The source is one byte longer than a store, so even the oversized row reads within it.
        const QByteArray source(Monitor::StoreSize + 1, '\x5a');
        QByteArray data = source;
        if (store == 1)
            dialog.setData1(bytes(data), offset, length);
        else if (store == 2)
            dialog.setData2(bytes(data), offset, length);
        else
            dialog.setData3(bytes(data), offset, length);
        // The source is only read, never changed.
        QCOMPARE(data, source);

        const unsigned char *buffers[] = {dialog.logBufUL, dialog.logBufSL, dialog.logBufEL};
        for (int n = 0; n < 3; ++n) {
            QByteArray expected(Monitor::StoreSize, '\0');
            // Only the addressed store may change, and only in the copied range.
            if (copied && n == store - 1)
                expected.replace(offset, length, source.left(length));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffers[n]), Monitor::StoreSize),
                     expected);
        }
    }
};

TOLM_TEST_CLASS(TestMonitorDialog)
#include "tst_monitordialog.moc"
