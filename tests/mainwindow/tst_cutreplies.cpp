#include "commandsupport.h"
#include "datetime.h"
#include "modalscript.h"
#include "monitor.h"
#include "records.h"
#include "testregistry.h"
#include "writing.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

using namespace cmdtest;

namespace {

// 2024-05-17 12:30:00, a Friday.
const QByteArray kClock = simBytes({24, 5, 17, 5, 12, 30, 0});
const QByteArray kStatus = simBytes({1, 0, 1, 0, 1, 1});
const QString kPassword = "secret";
const QString kUploaded = "imse: <font color=\"#0000aa\">New firware was uploaded.\n"
                          "Please wait for Tolm's restart.</font>";
constexpr int kUploadSlot = 5;
// The device records when the kernel received each request, so the time
// between two requests is the time between the sends, give or take the
// rounding of the waits and of the stamps.
constexpr int kJitterMs = 20;

QByteArray logRecord(int index)
{
    return simLogRecord(QDateTime(QDate(2024, 5, 1), QTime(10, 0, index)),
                        QString("entry %1").arg(index));
}

QStringList entries(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString("entry %1").arg(i);
    return texts;
}

QList<SimRecord> requestsOf(const QList<SimRecord> &records, const QByteArray &head)
{
    QList<SimRecord> found;
    for (const SimRecord &record : records)
        if (record.data.startsWith(head))
            found << record;
    return found;
}

// The shortest time between two requests in a row.
qint64 shortestGap(const QList<SimRecord> &requests)
{
    qint64 gap = std::numeric_limits<qint64>::max();
    for (int i = 1; i < requests.size(); ++i)
        gap = qMin(gap, requests[i].timeMs - requests[i - 1].timeMs);
    return gap;
}

} // namespace

// Replies cut short, and a device that stops answering in the middle of a
// monitor read or of a firmware upload. A reply shorter than its kind is a
// reply that fits no rule: nothing of it is shown or stored, and the read
// does not wait for another. The next command works.
class TestCutAndSilentReplies : public CommandTest
{
    Q_OBJECT


    void hideBoxes()
    {
        window->errDlg->hide();
        window->monitorDlg->hide();
        for (InfoMes2 *box : window->findChildren<InfoMes2 *>())
            box->close();
    }

    // Reads the clock and cancels the dialog; the hour and minute it showed,
    // or -1 and -1 when it did not open.
    QPair<int, int> readClock()
    {
        hideBoxes();
        script = std::make_unique<ModalScript>();
        auto shown = std::make_shared<QPair<int, int>>(-1, -1);
        script->password(kPassword);
        script->on<DateTime>([shown](DateTime *dialog) {
            *shown = {dialog->spinBoxHo->value(), dialog->spinBoxMi->value()};
            dialog->pushButtonDT2->click();
        });
        window->SetDate();
        return *shown;
    }

    // Reads status and logs; returns the record requests the device got.
    QList<SimRecord> readMonitor()
    {
        hideBoxes();
        net->clearRecords();
        script = std::make_unique<ModalScript>();
        script->password(kPassword);
        if (!window->ShowMonitor())
            return {};
        return requestsOf(settledRecords(*net, *window, device()->address()),
                          simBytes({5, 0, 1}));
    }

    void checkStatusLabels(const QByteArray &status)
    {
        const QList<QLabel *> labels = {
            window->monitorDlg->textLabelS1, window->monitorDlg->textLabelS2,
            window->monitorDlg->textLabelS3, window->monitorDlg->textLabelS4,
            window->monitorDlg->textLabelG1, window->monitorDlg->textLabelE1};
        for (int link = 0; link < labels.size(); ++link)
            QCOMPARE(labels[link]->text(), monitorstatus::stateText(uchar(status[link])));
    }

private slots:
    void init()
    {
        QVERIFY(startSetting(kPassword, [](SimDevice *device) {
            device->setClock(kClock);
            device->setStatus(kStatus);
        }));
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The clock reply cut after 0, 1, … bytes: only the whole record is a
    // clock. A cut one is taken at once, as a reply that fits no rule.
    void cutClockReply()
    {
        const QByteArray full = simReply(simBytes({1, 0, 2}) + kClock);
        for (int length = 0; length < full.size(); ++length) {
            device()->addRule(SimRule::on(SimRequest::ReadClock).reply(full.left(length)));
            // A read that misses stops every timer.
            window->startOnlineCheck(60000);
            const QString at = QString("length %1").arg(length);
            QVERIFY2(readClock() == qMakePair(-1, -1), qPrintable(at));
            QVERIFY2(window->errDlg->isHidden(), qPrintable(at));
            QVERIFY2(window->pingTimer > 0, qPrintable(at));
            window->StopAllTimers();

            QCOMPARE(readClock(), qMakePair(12, 30));
        }
    }

    // The status reply cut after 0, 1, … bytes: only a whole one is a
    // status; a cut one gets the message for a reply that is no status, and
    // no record is asked.
    void cutMonitorStatusReply()
    {
        for (int i = 0; i < 2; ++i)
            device()->addLog(0, logRecord(i));
        const QByteArray full = simReply(simBytes({5, 1, 1, 2, 2}) + kStatus);
        for (int length = 0; length < full.size(); ++length) {
            device()->addRule(SimRule::on(SimRequest::MonitorStatus).reply(full.left(length)));
            window->startOnlineCheck(60000);
            const QString at = QString("length %1").arg(length);
            QVERIFY2(readMonitor().isEmpty(), qPrintable(at));
            QVERIFY2(window->monitorDlg->isHidden(), qPrintable(at));
            QCOMPARE(errorText(*window), QString("Communication error. Monitor can't be shown."));
            QCOMPARE(errorColour(*window), QColor(150, 10, 10));
            QVERIFY2(window->pingTimer > 0, qPrintable(at));
            window->StopAllTimers();
            QCOMPARE(window->frameLen, 959);

            QCOMPARE(readMonitor().size(), 2);
            checkStatusLabels(kStatus);
            QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(2));
            QVERIFY(window->errDlg->isHidden());
        }
    }

    // A record reply cut short: the record is taken as an answer, so the
    // next one is asked, but nothing of it is stored or shown. Cut inside
    // its first three bytes it is no record reply: the record is asked
    // again after the read's three waits.
    void cutRecordReply_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("message");
        // The reply is 75 bytes and the trailer.
        for (int length : {0, 5})
            QTest::addRow("%d bytes", length) << length << 4 << entries(3) << kNoReply;
        for (int length : {6, 8, 12, 40, 77})
            QTest::addRow("%d bytes", length)
                << length << 3 << QStringList({"entry 0", "entry 2"}) << QString();
        QTest::newRow("78 bytes, whole") << 78 << 3 << entries(3) << QString();
    }

    void cutRecordReply()
    {
        QFETCH(int, length);
        QFETCH(int, asked);
        QFETCH(QStringList, shown);
        QFETCH(QString, message);
        for (int i = 0; i < 3; ++i)
            device()->addLog(0, logRecord(i));
        const QByteArray full = simReply(simBytes({5, 0, 1, 1, 0}) + logRecord(1));
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 1})).reply(full.left(length)));
        QCOMPARE(readMonitor().size(), asked);
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), shown);
        QCOMPARE(errorText(*window), message);
    }

    // The configuration reply cut short: the dialog does not open, so
    // nothing can be written back.
    void cutConfigReply_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("opened");
        // The block is 1024 bytes behind the 3 of the header, then the
        // trailer; only its first 626 bytes are read.
        for (int length : {3, 10, 100, 631})
            QTest::addRow("%d bytes", length) << length << false;
        QTest::newRow("632 bytes, all that is read") << 632 << true;
        QTest::newRow("1030 bytes, whole") << 1030 << true;
    }

    void cutConfigReply()
    {
        QFETCH(int, length);
        QFETCH(bool, opened);
        const QByteArray full = simReply(simBytes({1, 0, 2}) + device()->state().config);
        device()->addRule(SimRule::on(SimRequest::ReadConfig).reply(full.left(length)));
        QCOMPARE(!readConfiguration(kPassword).isNull(), opened);
        QVERIFY(window->errDlg->isHidden());
        const QList<SimRecord> records = settledRecords(*net, *window, device()->address());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].request, SimRequest::ReadConfig);
    }

    // The device stops answering at record 2: it is asked again, each time
    // after the read's three waits, until the eleventh failure in a row ends
    // the read with what had arrived.
    void deviceFallsSilentDuringTheMonitorRead()
    {
        for (int i = 0; i < 4; ++i)
            device()->addLog(0, logRecord(i));
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 2})).silent().always());
        const QList<SimRecord> asked = readMonitor();
        QCOMPARE(asked.size(), 2 + 11);
        QCOMPARE(errorText(*window), QString("Communication timeout."));
        QCOMPARE(errorColour(*window), QColor(150, 10, 10));
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(2));
        QCOMPARE(window->frameLen, 959);
        // 200, 300 and 500 ms.
        QVERIFY2(shortestGap(asked.mid(2)) >= 1000 - kJitterMs,
                 qPrintable(QString::number(shortestGap(asked.mid(2)))));

        device()->clearRules();
        QCOMPARE(readMonitor().size(), 4);
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(4));
        QVERIFY(window->errDlg->isHidden());
    }

    // The device stops answering after two chunks: the upload gives up with
    // the no-reply message, and the next upload goes through.
    void deviceFallsSilentDuringTheUpload()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray data = simFirmwarePattern(5 * 1024);
        const QString path = dir.filePath("firmware.bin");
        QVERIFY(simWriteFile(path, simFirmwareFile(data, quint32(data.size()))));

        const auto upload = [&] {
            hideBoxes();
            script = std::make_unique<ModalScript>();
            script->answer(true).chooseFile(path).answer(true).password(kPassword);
            window->Firmware();
            QVERIFY2(script->problems().isEmpty(), qPrintable(script->problems().join("; ")));
            QVERIFY(window->writeDlg->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(window->timerIds[kUploadSlot], -10, 120000);
        };

        device()->addRule(SimRule::on(simBytes({6, 0, 1, 2, 0x17})).silent().always());
        upload();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(errorText(*window), kNoReply);
        QCOMPARE(errorColour(*window), QColor(100, 10, 10));
        QVERIFY(window->writeDlg->isHidden());
        QCOMPARE(window->pingTimer, -10);
        QCOMPARE(window->fwSeq, 2);
        // Started with the link at rest, the upload gives up after 26 steps
        // without an answer, each after the 200 ms wait of the one before.
        const QList<SimRecord> unanswered = requestsOf(
            settledRecords(*net, *window, device()->address()), simBytes({6, 0, 1, 2, 0x17}));
        QCOMPARE(unanswered.size(), 26);
        QVERIFY2(shortestGap(unanswered) >= 200 - kJitterMs,
                 qPrintable(QString::number(shortestGap(unanswered))));

        device()->clearRules();
        upload();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window->errDlg->isHidden());
        QCOMPARE(infoTexts(*window), QStringList{kUploaded});
        QCOMPARE(device()->firmwareData(), data);
    }
};

TOLM_TEST_CLASS(TestCutAndSilentReplies)
#include "tst_cutreplies.moc"
