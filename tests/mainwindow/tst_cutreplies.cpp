#include "commandsupport.h"
#include "datetime.h"
#include "modalscript.h"
#include "monitor.h"
#include "records.h"
#include "testregistry.h"
#include "writing.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace cmdtest;

namespace {

// 2024-05-17 12:30:00, a Friday.
const QByteArray kClock = simBytes({24, 5, 17, 5, 12, 30, 0});
const QByteArray kStatus = simBytes({1, 0, 1, 0, 1, 1});
const QString kPassword = "secret";
const QString kUploaded = "imse: <font color=\"#0000aa\">New firware was uploaded.\n"
                          "Please wait for Tolm's restart.</font>";
// Room for a loaded machine and the sanitizers on top of the protocol's own
// waits: an upper bound, not a speed target.
constexpr int kMargin = 5000;
constexpr int kUploadSlot = 5;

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

// A firmware file of version 1.2.10 announcing and holding `data`.
QByteArray firmwareFile(const QByteArray &data)
{
    const quint32 length = quint32(data.size());
    QByteArray file = simBytes({0x76, 5, 1, 2, 10, 0xA7, 0, 0, int(length >> 24),
                                int(length >> 16), int(length >> 8), int(length)})
        + data;
    quint16 sum = 0;
    for (int i = 0; i < file.size(); ++i)
        if (i != 6 && i != 7)
            sum += quint8(file[i]);
    file[6] = char(sum >> 8);
    file[7] = char(sum);
    return file;
}

int requestsOf(const QList<SimRecord> &records, SimRequest request)
{
    return int(std::count_if(records.begin(), records.end(),
                             [request](const SimRecord &r) { return r.request == request; }));
}

} // namespace

// Replies cut short at every length, and a device that stops answering in
// the middle of a monitor read or of a firmware upload. Each time the
// configurator takes what arrived or reports the right message, within the
// protocol's waits, and the next command works.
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
    QPair<int, int> readClock(qint64 *elapsedMs = nullptr)
    {
        hideBoxes();
        script = std::make_unique<ModalScript>();
        auto shown = std::make_shared<QPair<int, int>>(-1, -1);
        script->password(kPassword);
        script->on<DateTime>([shown](DateTime *dialog) {
            *shown = {dialog->spinBoxHo->value(), dialog->spinBoxMi->value()};
            dialog->pushButtonDT2->click();
        });
        QElapsedTimer timer;
        timer.start();
        window->SetDate();
        if (elapsedMs)
            *elapsedMs = timer.elapsed();
        return *shown;
    }

    // Reads status and logs; returns the record requests the device got.
    int readMonitor(qint64 *elapsedMs = nullptr)
    {
        hideBoxes();
        net->clearRecords();
        script = std::make_unique<ModalScript>();
        script->password(kPassword);
        QElapsedTimer timer;
        timer.start();
        if (!window->ShowMonitor())
            return -1;
        if (elapsedMs)
            *elapsedMs = timer.elapsed();
        return requestsOf(settledRecords(*net, *window, device()->address()),
                          SimRequest::MonitorRecord);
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

    // The clock reply cut after 0, 1, … bytes: the bytes that came are
    // taken, the missing ones read as zeros; without a whole header nothing
    // is shown at all.
    void cutClockReply()
    {
        const QByteArray full = simReply(simBytes({1, 0, 2}) + kClock);
        for (int length = 0; length <= full.size(); ++length) {
            const QByteArray cut = full.left(length);
            const int content = qMax(length - kSimTrailer, 0);
            device()->addRule(SimRule::on(SimRequest::ReadClock).reply(cut));
            qint64 elapsed = 0;
            const QPair<int, int> shown = readClock(&elapsed);

            const QByteArray arrived = simFitted(full.left(content), 10);
            const QPair<int, int> expected =
                content >= 3 ? qMakePair(int(arrived[7]), int(arrived[8])) : qMakePair(-1, -1);
            QVERIFY2(shown == expected, qPrintable(QString("length %1").arg(length)));
            QVERIFY(window->errDlg->isHidden());
            QVERIFY2(elapsed < 700 + kMargin, qPrintable(QString::number(elapsed)));

            QCOMPARE(readClock(), qMakePair(12, 30));
        }
    }

    // The status reply cut after 0, 1, … bytes: without its four bytes of
    // header it is no status reply; with them, missing status bytes read as
    // disconnected and a missing record count as none.
    void cutMonitorStatusReply()
    {
        for (int i = 0; i < 2; ++i)
            device()->addLog(0, logRecord(i));
        const QByteArray full = simReply(simBytes({5, 1, 1, 2, 2}) + kStatus);
        for (int length = 0; length <= full.size(); ++length) {
            const QByteArray cut = full.left(length);
            const int content = qMax(length - kSimTrailer, 0);
            device()->addRule(SimRule::on(SimRequest::MonitorStatus).reply(cut));
            qint64 elapsed = 0;
            const int asked = readMonitor(&elapsed);
            const QString at = QString("length %1").arg(length);

            if (content < 4) {
                QVERIFY2(asked == 0, qPrintable(at));
                QVERIFY(window->monitorDlg->isHidden());
                QCOMPARE(errorText(*window), QString("Communication error. Monitor can't be shown."));
                QCOMPARE(errorColour(*window), QColor(150, 10, 10));
            } else {
                QVERIFY2(asked == (content >= 5 ? 2 : 0), qPrintable(at));
                QVERIFY(window->monitorDlg->isVisible());
                checkStatusLabels(simFitted(full.mid(5, qMax(content - 5, 0)), 6));
                QVERIFY(window->errDlg->isHidden());
            }
            // The status waits, and two records answered at once.
            QVERIFY2(elapsed < 1200 + kMargin, qPrintable(QString::number(elapsed)));
            QCOMPARE(window->frameLen, 959);

            QCOMPARE(readMonitor(), 2);
            checkStatusLabels(kStatus);
            QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(2));
            QVERIFY(window->errDlg->isHidden());
        }
    }

    // The device stops answering at record 2: it is asked again until the
    // eleventh failure in a row ends the read with what had arrived.
    void deviceFallsSilentDuringTheMonitorRead()
    {
        for (int i = 0; i < 4; ++i)
            device()->addLog(0, logRecord(i));
        device()->addRule(SimRule::on(simBytes({5, 0, 1, 2})).silent().always());
        qint64 elapsed = 0;
        QCOMPARE(readMonitor(&elapsed), 2 + 11);
        QCOMPARE(errorText(*window), QString("Communication timeout."));
        QCOMPARE(errorColour(*window), QColor(150, 10, 10));
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(2));
        QCOMPARE(window->frameLen, 959);
        // The status, two records, then eleven passes of 200, 300 and 500 ms.
        QVERIFY2(elapsed < 1200 + 2 * 1000 + 11 * 1000 + kMargin,
                 qPrintable(QString::number(elapsed)));

        device()->clearRules();
        QCOMPARE(readMonitor(), 4);
        QCOMPARE(shownMessages(window->monitorDlg->tableUL), entries(4));
        QVERIFY(window->errDlg->isHidden());
    }

    // The device stops answering after two chunks: the upload gives up with
    // the no-reply message, and the next upload goes through.
    void deviceFallsSilentDuringTheUpload()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray data(5 * 1024, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i % 251 + 1);
        const QString path = dir.filePath("firmware.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(firmwareFile(data)), qint64(data.size() + 12));
        file.close();

        const auto upload = [&] {
            hideBoxes();
            script = std::make_unique<ModalScript>();
            script->answer(true).chooseFile(path).answer(true).password(kPassword);
            QVERIFY(window->Firmware());
            QVERIFY2(script->problems().isEmpty(), qPrintable(script->problems().join("; ")));
            QVERIFY(window->writeDlg->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(window->timerIds[kUploadSlot], -10, 120000);
        };

        device()->addRule(SimRule::on(simBytes({6, 0, 1, 2, 0x17})).silent().always());
        QElapsedTimer timer;
        timer.start();
        upload();
        if (QTest::currentTestFailed())
            return;
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(errorText(*window), kNoReply);
        QCOMPARE(errorColour(*window), QColor(100, 10, 10));
        QVERIFY(window->writeDlg->isHidden());
        QCOMPARE(window->pingTimer, -10);
        QCOMPARE(window->fwSeq, 2);
        // Started with the link at rest, the upload gives up after 26 steps
        // without an answer, each a 100 ms tick and a 200 ms wait.
        QVERIFY2(elapsed < 1200 + 28 * 300 + kMargin, qPrintable(QString::number(elapsed)));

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
