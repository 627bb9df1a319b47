/*
 * Checks the log record and status helpers against raw records built with logRecord, whose first
 * seven bytes hold year, month, day, weekday, hour, minute and second. Each *_data slot lists rows
 * that QFETCH reads back in the slot of the same name. The time test writes a clock into a record,
 * clamps it in place and checks three things: the clamped clock bytes, the untouched message, and
 * both date orders of the text. Other slots check which records count as empty, where a message
 * ends, and the status markup.
 */
#include "records.h"
#include "testrecords.h"
#include "testregistry.h"

#include <QTest>

// The log record and status codecs, without a window.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void timeText_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("clamped");
        QTest::addColumn<QString>("dayFirst");
        QTest::addColumn<QString>("monthFirst");

        // Only the seven clock bytes of each record go into the row, so one row gives both the raw
        // clock and the clock clamp must produce.
        auto row = [](const char *name, std::initializer_list<int> time,
                      std::initializer_list<int> clamped, const char *dayFirst,
                      const char *monthFirst) {
            QTest::newRow(name) << logRecord(time).left(7) << logRecord(clamped).left(7)
                                << QString(dayFirst) << QString(monthFirst);
        };
        row("plain", {5, 3, 7, 1, 9, 5, 2}, {5, 3, 7, 1, 9, 5, 2},
            "Mon  07. 03. 2005  09:05:02", "Mon  03. 07. 2005  09:05:02");
        // Year 4 is 2004, a leap year, so day 30 of February drops to 29; in 2005 it drops to 28.
        row("Feb 30, year 4", {4, 2, 30, 3, 10, 20, 30}, {4, 2, 29, 3, 10, 20, 30},
            "Wed  29. 02. 2004  10:20:30", "Wed  02. 29. 2004  10:20:30");
        row("Feb 30, year 5", {5, 2, 30, 3, 10, 20, 30}, {5, 2, 28, 3, 10, 20, 30},
            "Wed  28. 02. 2005  10:20:30", "Wed  02. 28. 2005  10:20:30");
        // Year 0 is 2000, which is divisible by 400 and so is a leap year.
        row("Feb 30, year 0 is a leap year", {0, 2, 30, 2, 23, 59, 59},
            {0, 2, 29, 2, 23, 59, 59}, "Tue  29. 02. 2000  23:59:59",
            "Tue  02. 29. 2000  23:59:59");
        row("Feb 29, year 5", {5, 2, 29, 0, 1, 1, 1}, {5, 2, 28, 0, 1, 1, 1},
            "Sun  28. 02. 2005  01:01:01", "Sun  02. 28. 2005  01:01:01");
        // A far-out-of-range day still lands on the month's last day, not on a wrapped value.
        row("Feb day 255, year 4", {4, 2, 255, 0, 1, 1, 1}, {4, 2, 29, 0, 1, 1, 1},
            "Sun  29. 02. 2004  01:01:01", "Sun  02. 29. 2004  01:01:01");
        // April 31 is kept, so the clamp does not cut every month to its calendar length.
        row("Apr 31 stays", {6, 4, 31, 4, 12, 0, 0}, {6, 4, 31, 4, 12, 0, 0},
            "Thu  31. 04. 2006  12:00:00", "Thu  04. 31. 2006  12:00:00");
        // Month 13 is cut to 12 before the day is capped, giving December 31.
        row("day 40, month 13", {6, 13, 40, 5, 12, 0, 0}, {6, 12, 31, 5, 12, 0, 0},
            "Fri  31. 12. 2006  12:00:00", "Fri  12. 31. 2006  12:00:00");
        // The weekday is capped at 6 (Saturday) and not worked out from the date, so the text
        // shows whatever weekday byte is left.
        row("weekday 7", {7, 1, 1, 7, 8, 0, 0}, {7, 1, 1, 6, 8, 0, 0},
            "Sat  01. 01. 2007  08:00:00", "Sat  01. 01. 2007  08:00:00");
        row("weekday 255", {7, 1, 2, 255, 8, 0, 0}, {7, 1, 2, 6, 8, 0, 0},
            "Sat  02. 01. 2007  08:00:00", "Sat  01. 02. 2007  08:00:00");
        // Year 100 is capped at 99, so the latest printable year is 2099.
        row("year 100", {100, 11, 12, 4, 13, 14, 15}, {99, 11, 12, 4, 13, 14, 15},
            "Thu  12. 11. 2099  13:14:15", "Thu  11. 12. 2099  13:14:15");
        row("year 9", {9, 11, 12, 4, 13, 14, 15}, {9, 11, 12, 4, 13, 14, 15},
            "Thu  12. 11. 2009  13:14:15", "Thu  11. 12. 2009  13:14:15");
        row("year 10", {10, 11, 12, 4, 13, 14, 15}, {10, 11, 12, 4, 13, 14, 15},
            "Thu  12. 11. 2010  13:14:15", "Thu  11. 12. 2010  13:14:15");
        // Each time field is capped at its own top value: 23 hours, 59 minutes, 59 seconds.
        row("hour 24, minute 60, second 60", {8, 6, 15, 0, 24, 60, 60},
            {8, 6, 15, 0, 23, 59, 59}, "Sun  15. 06. 2008  23:59:59",
            "Sun  06. 15. 2008  23:59:59");
        row("hour 0", {8, 6, 15, 0, 0, 0, 0}, {8, 6, 15, 0, 0, 0, 0},
            "Sun  15. 06. 2008  00:00:00", "Sun  06. 15. 2008  00:00:00");
    }

    void timeText()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, clamped);
        QFETCH(QString, dayFirst);
        QFETCH(QString, monthFirst);

        // The record keeps its message so the test can show that clamping touches only the first
        // seven bytes.
        QByteArray data = logRecord({}, "message");
        data.replace(0, 7, record);
        logrecord::clamp(bytes(data));
        QCOMPARE(data.left(7), clamped);
        QCOMPARE(data.mid(7), logRecord({}, "message").mid(7));

        const QString first = logrecord::timeText(bytes(data), logrecord::DateOrder::DayMonthYear);
        QCOMPARE(first, dayFirst);
        // The width is fixed: three weekday letters, two spaces, the 12-character date, two spaces
        // and the 8-character time make 27.
        QCOMPARE(first.size(), 27);
        QCOMPARE(logrecord::timeText(bytes(data), logrecord::DateOrder::MonthDayYear), monthFirst);
    }

    void emptySlot_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("empty");
        // A record is empty once its month or day is zero, even when message text follows.
        QTest::newRow("all zero") << logRecord({}) << true;
        QTest::newRow("month 0") << logRecord({5, 0, 7, 1, 9, 5, 2}, "text") << true;
        QTest::newRow("day 0") << logRecord({5, 3, 0, 1, 9, 5, 2}, "text") << true;
        // Year 0 with month 1 and day 1 is a real date, 1 January 2000, so it is not empty.
        QTest::newRow("first of January 2000") << logRecord({0, 1, 1}) << false;
    }

    void emptySlot()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, empty);
        QCOMPARE(logrecord::isEmpty(bytes(record)), empty);
    }

    void message_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        const QByteArray full(63, 'x');
        QTest::newRow("empty") << QByteArray() << QString();
        // The message ends at the first zero byte, and later bytes in the field are ignored.
        QTest::newRow("ends at zero") << QByteArray("UPS 1 on battery\0junk", 21)
                                      << QString("UPS 1 on battery");
        // Sixty-three bytes fill the field with no closing zero, so the next record's bytes must
        // not be read as part of it.
        QTest::newRow("fills the field") << full << QString(full);
        // Each byte is read as one Latin-1 character, so bytes above 0x7F still give one character
        // each.
        QTest::newRow("Latin-1") << QByteArray("Z\xe1kazn\xedk \xff") << QString::fromUtf8("Zákazník ÿ");
    }

    void message()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        // The next record follows at once: the message must stop at 63 bytes.
        QByteArray store = logRecord({1, 1, 1}, field) + logRecord({1, 1, 1}, "next");
        QCOMPARE(logrecord::message(bytes(store)), text);
    }

    void statusText()
    {
        const QString connect = "<font color=\"#00aa00\">Connect</font>";
        const QString disconnect = "<font color=\"#ff0000\">Disconnect</font>";
        // Only state 1 gives the green Connect text; every other value tested, including 0, 2 and
        // 255, gives red Disconnect.
        QCOMPARE(monitorstatus::stateText(1), connect);
        for (unsigned char state : {0, 2, 255})
            QCOMPARE(monitorstatus::stateText(state), disconnect);
    }
};

TOLM_TEST_CLASS(TestRecords)
#include "tst_records.moc"
