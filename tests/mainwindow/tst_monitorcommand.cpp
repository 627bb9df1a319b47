/*
 * Checks the main window's ShowMonitor command against a simulated device. It sends a status
 * request carrying the password, then one record request per log entry, fills the monitor dialog's
 * status labels and log tables, and reports trouble in errDlg. CommandTest provides window, net,
 * device() and script. init starts every slot with password "tolm" and status kStatus, and cleanup
 * fails the slot on any problem that stopSetting reports. Device rules make answers silent, late,
 * duplicated or stalled, and askedIndices, applied to the settled datagrams, turns what the device
 * received into the list of record indices asked. Every path out of the command must leave
 * frameLen at 959.
 */
#include "../monitor/monitorprobe.h"
#include "commandsupport.h"
#include "modalscript.h"
#include "records.h"
#include "testregistry.h"

#include <QTest>
#include <algorithm>

using namespace cmdtest;

namespace {

using Buffer = std::array<unsigned char, 2048>;

// Six status bytes, one per label from textLabelS1 to textLabelE1, checked through
// monitorstatus::stateText.
const QByteArray kStatus = simBytes({1, 0, 1, 0, 0, 1});

// Each index gets its own time of day and text. For example, index 62 gives 10:01:02 and "entry
// 62", so indices stay distinct below 3600.
QByteArray logRecord(int index)
{
    return simLogRecord(QDateTime(QDate(2024, 5, 1), QTime(10, index / 60, index % 60)),
                        QString("entry %1").arg(index));
}

QByteArray recordRequest(int index)
{
    // A record request carries the record index in byte 3 and is sent at frame length 80.
    return simFrame(simBytes({5, 0, 1, index}), 80);
}

// Builds the texts the tables should show for the given indices, in order.
QStringList entries(std::initializer_list<int> indices)
{
    QStringList texts;
    for (int index : indices)
        texts << QString("entry %1").arg(index);
    return texts;
}

} // namespace

// Reading the device's status and logs into the monitor dialog.
class TestMonitorCommand : public CommandTest
{
    Q_OBJECT

    QList<SimRecord> settled() { return settledRecords(*net, *window, device()->address()); }

    // All entries share one log type and take indices 0 to count minus 1.
    void addLogs(quint8 type, int count)
    {
        for (int i = 0; i < count; ++i)
            device()->addLog(type, logRecord(i));
    }

    // The record requests among the datagrams the device received.
    static QList<int> askedIndices(const QList<SimRecord> &records)
    {
        // Indices come in the order the requests arrived, so retries show up where they were sent.
        QList<int> indices;
        for (const SimRecord &record : records) {
            if (record.request == SimRequest::MonitorRecord) {
                // Any record request other than the exact expected frame turns the whole result
                // into {-1}, which no expected list matches.
                if (record.data != recordRequest(uchar(record.data[3])))
                    return {-1};
                indices << uchar(record.data[3]);
            }
        }
        return indices;
    }

private slots:
    void init()
    {
        // Each slot starts with the device's password set to "tolm" and its status set to kStatus.
        QVERIFY(startSetting("tolm", [](SimDevice *device) { device->setStatus(kStatus); }));
    }

    void cleanup()
    {
        // Collects every problem the simulated setting noticed and reports them together as the
        // failure message.
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // offered is the record count the device reports, asked is how many record requests must
    // follow, and shown is what the UPS table must hold. With 200 offered, 80 are asked although
    // only three logs exist; rows with -1 ask one request per stored log.
    void requestsFollowTheOfferedCount_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<int>>("logTypes");
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("200 offered, 80 asked")
            << "tolm" << QList<int>{0, 0, 0} << 200 << 80 << entries({0, 1, 2});
        QTest::newRow("0 offered, none asked")
            << "tolm" << QList<int>{0, 0, 0} << 0 << 0 << QStringList();
        // The type 3 entry at index 1 is asked for but appears in no table, so the UPS table shows
        // entries 0 and 2.
        QTest::newRow("log 3 stores nothing")
            << "tolm" << QList<int>{0, 3, 0} << -1 << 3 << entries({0, 2});
        QTest::newRow("empty password") << "" << QList<int>{0} << -1 << 1 << entries({0});
    }

    void requestsFollowTheOfferedCount()
    {
        QFETCH(QString, password);
        QFETCH(QList<int>, logTypes);
        QFETCH(int, offered);
        QFETCH(int, asked);
        QFETCH(QStringList, shown);
        device()->setPassword(password);
        for (int i = 0; i < logTypes.size(); ++i)
            device()->addLog(quint8(logTypes[i]), logRecord(i));
        device()->setReportedRecordCount(offered);
        script->password(password);
        QVERIFY(window->ShowMonitor());

        const QList<SimRecord> records = settled();
        QVERIFY(!records.isEmpty());
        // The first datagram is always the status request with the password text, sent to the
        // device's address.
        QCOMPARE(records[0].data, simFrame(simBytes({5, 1, 1}) + simPasswordText(password), 80));
        QCOMPARE(records[0].device, device()->address());
        QList<int> expected;
        for (int k = 0; k < asked; ++k)
            expected << k;
        QCOMPARE(askedIndices(records), expected);
        // One status request plus the record requests, with nothing else sent.
        QCOMPARE(records.size(), 1 + asked);

        QVERIFY(window->monitorDlg->isVisible());
        const QList<QLabel *> labels = {window->monitorDlg->textLabelS1,
                                        window->monitorDlg->textLabelS2,
                                        window->monitorDlg->textLabelS3,
                                        window->monitorDlg->textLabelS4,
                                        window->monitorDlg->textLabelG1,
                                        window->monitorDlg->textLabelE1};
        // Each label shows the state text of the status byte at the same position.
        for (int link = 0; link < labels.size(); ++link)
            QCOMPARE(labels[link]->text(), monitorstatus::stateText(uchar(kStatus[link])));
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), shown);
        QVERIFY(window->errDlg->isHidden());
        // The frame length set for the command is back at 959 afterwards.
        QCOMPARE(window->frameLen, 959);
    }

    void silentRecordIsAskedAgainButRecordZeroIsSkipped()
    {
        addLogs(0, 4);
        // Silent without times() drops only the first answer, as the expected list shows: record 1
        // is asked again and shown, while record 0 is not retried and is missing from the table.
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 0})).silent());
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 1})).silent());
        script->password("tolm");
        QVERIFY(window->ShowMonitor());

        QCOMPARE(askedIndices(settled()), QList<int>({0, 1, 1, 2, 3}));
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries({1, 2, 3}));
        QVERIFY(window->monitorDlg->isVisible());
        // One lost answer still opens the dialog, but errDlg holds kNoReply.
        QCOMPARE(errorText(*window), kNoReply);
        QCOMPARE(window->frameLen, 959);
    }

    void eleventhFailureInARowEndsTheReading_data()
    {
        QTest::addColumn<int>("silentTimes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("colour");
        // Ten lost answers are survived and all four records shown; the eleventh in a row ends the
        // reading with "Communication timeout." before record 3 is asked.
        QTest::newRow("10 failures") << 10 << entries({0, 1, 2, 3}) << kNoReply
                                     << QColor(100, 10, 10);
        QTest::newRow("11 failures") << 11 << entries({0, 1})
                                     << "Communication timeout." << QColor(150, 10, 10);
    }

    void eleventhFailureInARowEndsTheReading()
    {
        QFETCH(int, silentTimes);
        QFETCH(QStringList, shown);
        QFETCH(QString, message);
        QFETCH(QColor, colour);
        addLogs(0, 4);
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 2})).silent().times(silentTimes));
        script->password("tolm");
        QVERIFY(window->ShowMonitor());

        QList<int> expected = {0, 1};
        // Record 2 is asked once plus once per silence, capped at 11. Ten silences give {0, 1, 2
        // eleven times, 3}; eleven give the same run of twos and no 3.
        expected += QList<int>(qMin(silentTimes + 1, 11), 2);
        if (silentTimes < 11)
            expected << 3;
        QCOMPARE(askedIndices(settled()), expected);
        // The records that did arrive are shown all the same.
        QVERIFY(window->monitorDlg->isVisible());
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), shown);
        QCOMPARE(errorText(*window), message);
        QCOMPARE(errorColour(*window), colour);
        QCOMPARE(window->frameLen, 959);
    }

    // A device that stalls, repeats its answers or loses some: whatever it
    // repeats, and whenever the repeat arrives, no answer becomes another
    // record, a lost one is asked again, and two records alike are both
    // shown, at every opening. The copy of an answer sent with the next
    // request comes after the window cleared its queue, as it may on any
    // network; when that request's own answer is lost, the copy is all that
    // comes.
    void eachRecordIsShownOnce_data()
    {
        QTest::addColumn<QList<SimRule>>("rules");
        // burstsWhole false switches the window to takeBurstsAsTheyCome. indexByte 0 fixes byte 3
        // of every answer, and -1 leaves it alone. alike makes log 11 a copy of log 10.
        QTest::addColumn<bool>("burstsWhole");
        QTest::addColumn<int>("indexByte");
        QTest::addColumn<bool>("alike");
        // The records asked again at the first opening, and the message.
        QTest::addColumn<QList<int>>("askedAgain");
        QTest::addColumn<QString>("message");
        // Builds a rule that matches the request for record k.
        const auto record = [](int k) { return SimRule::on(simBytes({5, 0, 1, k})); };
        // twice answers every request twice, and twiceLate holds the copy back until the next
        // request.
        const SimRule twice = SimRule().always().duplicate();
        const SimRule twiceLate = SimRule(twice).copiesLate();
        const QList<int> none;
        // Asked again each second, after the read's three waits: the stall
        // ends inside the fifth request's last wait (4500 to 5000 ms), with
        // five answers.
        QTest::newRow("device stalls 4.75 s at record 3")
            << QList<SimRule>{record(3).stall(4750).always()} << true << -1 << false
            << QList<int>{3, 3, 3, 3} << kNoReply;
        QTest::newRow("record answered three times")
            << QList<SimRule>{record(1).duplicate(3)} << true << -1 << false << none << QString();
        // Inside the third wait, which runs from 500 to 1000 ms.
        QTest::newRow("record answered late")
            << QList<SimRule>{record(2).delay(750)} << true << -1 << false << none << QString();
        QTest::newRow("every answer twice, the copy with the next request")
            << QList<SimRule>{twiceLate} << true << -1 << false << none << QString();
        QTest::newRow("every answer twice, back to back")
            << QList<SimRule>{twice} << false << -1 << false << none << QString();
        QTest::newRow("every answer three times, the copies with the next request")
            << QList<SimRule>{SimRule(twiceLate).duplicate(3)} << true << -1 << false << none
            << QString();
        QTest::newRow("every answer twice, the copy two requests later")
            << QList<SimRule>{SimRule(twice).copiesLate(2)} << true << -1 << false << none
            << QString();
        QTest::newRow("status answered twice")
            << QList<SimRule>{SimRule::on(SimRequest::MonitorStatus).duplicate().copiesLate()}
            << true << -1 << false << none << QString();
        // Only the copy of record 6 comes for record 7's first request.
        QTest::newRow("every answer twice, record 7's answer lost")
            << QList<SimRule>{record(7).silent(), twiceLate} << false << -1 << false
            << QList<int>{7} << QString();
        QTest::newRow("every answer twice, records 7 and 8 lost")
            << QList<SimRule>{record(7).silent(), record(8).silent(), twiceLate} << false << -1
            << false << QList<int>{7, 8} << QString();
        // The second request for record 7 finds nothing at all.
        QTest::newRow("every answer twice, record 7's answer lost twice")
            << QList<SimRule>{record(7).silent().times(2), twiceLate} << false << -1 << false
            << QList<int>{7, 7} << kNoReply;
        // The two requests for record 7 bring the copies of records 5 and 6.
        QTest::newRow("every answer twice, the copy two requests later, record 7 lost twice")
            << QList<SimRule>{record(7).silent().times(2), SimRule(twice).copiesLate(2)} << false
            << -1 << false << QList<int>{7, 7} << QString();
        // Record 11 repeats record 10 byte for byte: its first answer is
        // taken for a copy, and the second request settles it.
        QTest::newRow("fixed byte 3, records 10 and 11 alike, answered once")
            << QList<SimRule>() << true << 0 << true << none << QString();
        QTest::newRow("fixed byte 3, records 10 and 11 alike, every answer twice")
            << QList<SimRule>{twiceLate} << true << 0 << true << none << QString();
        QTest::newRow("fixed byte 3, records 10 and 11 alike, every answer twice back to back")
            << QList<SimRule>{twice} << false << 0 << true << none << QString();
        QTest::newRow("fixed byte 3, records 10 and 11 alike, every answer twice, 12 lost")
            << QList<SimRule>{record(12).silent(), twiceLate} << false << 0 << true
            << QList<int>{12} << QString();
        QTest::newRow("fixed byte 3, records 10 and 11 alike, answered once, 11 lost")
            << QList<SimRule>{record(11).silent()} << false << 0 << true << QList<int>{11}
            << kNoReply;
    }

    void eachRecordIsShownOnce()
    {
        QFETCH(QList<SimRule>, rules);
        QFETCH(bool, burstsWhole);
        QFETCH(int, indexByte);
        QFETCH(bool, alike);
        QFETCH(QList<int>, askedAgain);
        QFETCH(QString, message);
        constexpr int count = 30;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            // With alike set, log 11 stores logRecord(10), so two "entry 10" rows must both
            // appear.
            const int shown = alike && i == 11 ? 10 : i;
            device()->addLog(0, logRecord(shown));
            expected << QString("entry %1").arg(shown);
        }
        device()->setRecordIndexByte(indexByte);
        for (const SimRule &rule : rules)
            device()->addRule(rule);
        if (!burstsWhole)
            takeBurstsAsTheyCome(*window);

        // Two openings on the same device. Rules that are used up, such as a lost answer, affect
        // only the first, so askedAgain and the message apply only there.
        for (int opening = 0; opening < 2; ++opening) {
            // A fresh script answers the password prompt at each opening.
            script = std::make_unique<ModalScript>();
            script->password("tolm");
            QVERIFY(window->ShowMonitor());

            QVERIFY(window->monitorDlg->isVisible());
            QCOMPARE(shownMessages(window->monitorDlg->tableUL), expected);
            QCOMPARE(errorText(*window), opening == 0 ? message : QString());
            QCOMPARE(window->frameLen, 959);
            // Each record is asked once, in order, but those asked again;
            // the second of two alike records is asked twice at every
            // opening.
            QList<int> asked;
            for (int i = 0; i < count; ++i)
                asked << i;
            if (opening == 0)
                asked += askedAgain;
            if (alike)
                asked << 11;
            // Sorted order must equal arrival order, so each retry has to follow its own first
            // request directly.
            std::sort(asked.begin(), asked.end());
            QCOMPARE(askedIndices(settled()), asked);
            // Cleared so the second opening counts only its own requests.
            net->clearRecords();
            // The copies the device still holds go before the next opening,
            // as on the wire they follow their answers within moments.
            device()->releaseLateCopies();
            // Hidden so the second opening starts with no error box shown.
            window->errDlg->hide();
        }
    }

    // A second read with fewer records shows only its own, in every log.
    void eachReadShowsOnlyItsOwnRecords()
    {
        // ups adds type 0 entries, and logins adds one type 1 and one type 2 entry per index.
        const auto logs = [](int ups, int logins) {
            QList<SimLogEntry> entries;
            for (int i = 0; i < ups; ++i)
                entries << SimLogEntry{0, logRecord(i)};
            for (int i = 0; i < logins; ++i)
                entries << SimLogEntry{1, logRecord(i)} << SimLogEntry{2, logRecord(i)};
            return entries;
        };
        device()->setLogs(logs(5, 3));
        script->password("tolm");
        QVERIFY(window->ShowMonitor());
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries({0, 1, 2, 3, 4}));
        QCOMPARE(shownMessages(window->monitorDlg->tableEL), entries({0, 1, 2}));

        // The second read holds fewer records, so rows left over from the first read must go.
        device()->setLogs(logs(2, 0));
        script = std::make_unique<ModalScript>();
        script->password("tolm");
        QVERIFY(window->ShowMonitor());
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries({0, 1}));
        QCOMPARE(shownMessages(window->monitorDlg->tableSL), QStringList());
        QCOMPARE(shownMessages(window->monitorDlg->tableEL), QStringList());
    }

    void recordsPastTheShownSlotsShareTheNextSlot_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shownSlots");
        // The UPS table shows 60 slots and each login table 10, and two extra records arrive in
        // every case.
        QTest::newRow("UPS log") << 0 << 62 << 60;
        QTest::newRow("successful logins") << 1 << 12 << 10;
        QTest::newRow("failed logins") << 2 << 12 << 10;
    }

    void recordsPastTheShownSlotsShareTheNextSlot()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(int, shownSlots);
        // The stock dialog is deleted and replaced by a MonitorProbe, whose log stores can be read
        // directly; the window's pointer is set to the new dialog.
        delete window->monitorDlg;
        auto *monitor = new MonitorProbe(window.get(), "Monitor", true);
        window->monitorDlg = monitor;
        addLogs(quint8(type), count);
        script->password("tolm");
        QVERIFY(window->ShowMonitor());

        QCOMPARE(askedIndices(settled()).size(), count);
        const unsigned char *stores[] = {monitor->logBufUL, monitor->logBufSL, monitor->logBufEL};
        const QTableWidget *tables[] = {monitor->tableUL, monitor->tableSL, monitor->tableEL};
        // Slot k is the 70 bytes at offset 70 times k in the store for this log type.
        const auto slot = [&](int k) {
            return QByteArray(reinterpret_cast<const char *>(stores[type]) + 70 * k, 70);
        };
        for (int k = 0; k < shownSlots; ++k)
            QCOMPARE(slot(k), logRecord(k));
        // Every record past the shown ones lands in the one slot after them.
        QCOMPARE(slot(shownSlots), logRecord(count - 1));
        // For example, 62 UPS records fill slots 0 to 59 with records 0 to 59. Records 60 and 61
        // both land in slot 60, so it ends up holding 61, and slot 61 stays zero.
        QCOMPARE(slot(shownSlots + 1), QByteArray(70, '\0'));
        QStringList shown;
        for (int k = 0; k < shownSlots; ++k)
            shown << QString("entry %1").arg(k);
        // The table shows only the slots within range, not the shared one.
        QCOMPARE(shownMessages(tables[type]), shown);
    }

    void frameLengthIsRestoredOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("result");
        // sent counts datagrams before the probe frame: none when the prompt is cancelled, one for
        // the status request alone, three when two records are read.
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("monitorShown");
        QTest::newRow("prompt cancelled") << "cancel" << false << 0 << QString() << QColor()
                                          << false;
        QTest::newRow("no reply") << "silent" << false << 1 << kNoReply << QColor(100, 10, 10)
                                  << false;
        QTest::newRow("wrong password") << "wrong" << false << 1 << kWrongPassword
                                        << QColor(180, 30, 30) << false;
        // A status answer of the wrong kind still returns true, but shows an error and no dialog.
        QTest::newRow("no status reply")
            << "other" << true << 1 << "Communication error. Monitor can't be shown."
            << QColor(150, 10, 10) << false;
        QTest::newRow("status on the third read") << "late" << true << 1 << QString() << QColor()
                                                  << true;
        QTest::newRow("records read") << "records" << true << 3 << QString() << QColor() << true;
    }

    void frameLengthIsRestoredOnEveryWayOut()
    {
        QFETCH(QString, situation);
        QFETCH(bool, result);
        QFETCH(int, sent);
        QFETCH(QString, message);
        QFETCH(QColor, colour);
        QFETCH(bool, monitorShown);
        if (situation == "cancel")
            script->cancelPassword();
        else
            script->password(situation == "wrong" ? "wrong" : "tolm");
        if (situation == "silent")
            device()->addRule(SimRule::on(SimRequest::MonitorStatus).silent().always());
        if (situation == "other")
            device()->addRule(
                SimRule::on(SimRequest::MonitorStatus).reply(simReply(simBytes({5, 1, 1, 3}))));
        // Delayed 800 ms, the status answer arrives on the third read and no error follows.
        if (situation == "late")
            device()->addRule(SimRule::on(SimRequest::MonitorStatus).delay(800));
        if (situation == "records")
            addLogs(0, 2);
        QCOMPARE(window->ShowMonitor(), result);

        QCOMPARE(window->frameLen, 959);
        // The next request sent with the length in force is a standard one.
        Buffer frame{};
        frame[0] = frame[1] = 0xEE;
        // A probe frame sent after the command must go out at the standard length whichever way
        // the command ended.
        window->SendFrame(frame.data(), SimNetwork::kPort);
        const QList<SimRecord> records = settled();
        QCOMPARE(records.size(), sent + 1);
        QCOMPARE(records.last().data, simFrame(simBytes({0xEE, 0xEE}), 959));

        QCOMPARE(errorText(*window), message);
        // The colour is compared only when an error text is expected.
        if (!message.isEmpty())
            QCOMPARE(errorColour(*window), colour);
        QCOMPARE(window->monitorDlg->isVisible(), monitorShown);
    }
};

TOLM_TEST_CLASS(TestMonitorCommand)
#include "tst_monitorcommand.moc"
