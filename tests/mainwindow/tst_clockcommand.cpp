/*
 * Runs the main window's clock command against a simulated device. A ModalScript answers the
 * password prompt and the DateTime dialog, and the frames the simulated network records are
 * compared with the expected requests. init starts a setting whose device holds kClock, and
 * cleanup fails the test on any problem that stopSetting reports. The cases cover a read followed
 * by an edited set, timers stopped before the dialog opens, replies that show nothing, and
 * requests that are never sent or never answered.
 */
#include "commandsupport.h"
#include "datetime.h"
#include "modalscript.h"
#include "testregistry.h"

#include <QTest>

using namespace cmdtest;

namespace {

// 2024-05-17 12:30:00, a Friday.
const QByteArray kClock = simBytes({24, 5, 17, 5, 12, 30, 0});

} // namespace

// Reading the device clock, editing it and setting it.
class TestClockCommand : public CommandTest
{
    Q_OBJECT

    QList<SimRecord> settled() { return settledRecords(*net, *window, device()->address()); }

    // Presses Apply in the clock dialog, after setting the hour unless it is -1.
    void applyClock(int hour)
    {
        // This only queues the step. It runs when the command opens the DateTime dialog, after the
        // password step.
        script->on<DateTime>([hour](DateTime *dialog) {
            // An hour of -1 leaves the values as read, so the record sent back holds only what the
            // dialog changes by itself.
            if (hour >= 0)
                dialog->spinBoxHo->setValue(hour);
            dialog->pushButtonDT1->click();
        });
    }

private slots:
    void init()
    {
        QVERIFY(startSetting("tolm", [](SimDevice *device) { device->setClock(kClock); }));
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void readEditAndSetTheClock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("clock");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QByteArray>("sent");
        // The two password rows differ by one character, which decides whether the password text
        // is padded; the hour typed is then sent in place of the clock's hour, 12.
        QTest::newRow("14 characters, padded text")
            << "abcdefghijklmn" << QByteArray("YWJjZGVmZ2hpamtsbW5=") << kClock << 7
            << simBytes({24, 5, 17, 5, 7, 30, 0});
        QTest::newRow("15 characters")
            << "abcdefghijklmno" << QByteArray("YWJjZGVmZ2hpamtsbW5v") << kClock << 23
            << simBytes({24, 5, 17, 5, 23, 30, 0});
        // The dialog corrects the weekday in the record that is sent back.
        QTest::newRow("weekday out of range, unedited")
            << "tolm" << simPasswordText("tolm") << simBytes({24, 5, 17, 9, 12, 30, 0}) << -1
            << simBytes({24, 5, 17, 6, 12, 30, 0});
    }

    void readEditAndSetTheClock()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, clock);
        QFETCH(int, hour);
        QFETCH(QByteArray, sent);
        device()->setPassword(password);
        device()->setClock(clock);
        script->password(password);
        applyClock(hour);
        // The click runs the whole command, and the script answers both dialogs inside this call.
        window->pushButtonMW12->click();

        QCOMPARE(script->pending(), 0);
        const QList<SimRecord> records = settled();
        QCOMPARE(records.size(), 2);
        // The first record is the read: bytes 1,0,6 followed by the password text.
        QCOMPARE(records[0].data, simFrame(simBytes({1, 0, 6}) + text, 962));
        // The second record is the set: bytes 1,0,7, the text fitted to 30 bytes, then the clock
        // record.
        QCOMPARE(records[1].data,
                 simFrame(simBytes({1, 0, 7}) + simFitted(text, 30) + sent, 962));
        for (const SimRecord &record : records) {
            QVERIFY(!record.broadcast);
            QCOMPARE(record.device, device()->address());
        }
        // The device must now hold exactly the record that was sent.
        QCOMPARE(device()->state().clock, sent);
        QCOMPARE(infoTexts(*window), QStringList("mse: Date and time was succefuly set."));
        QVERIFY(window->errDlg->isHidden());
        QCOMPARE(window->curPassword, password);
        QCOMPARE(window->frameLen, 959);
    }

    void clockReadStopsEveryTimerBeforeTheDialog()
    {
        window->startOnlineCheck(60000);
        // Slot 5 of timerIds holds a running spare timer, so the test can see that the command
        // stops timers kept in that list too.
        window->timerIds[5] = window->startSpareTimer(60000);
        int pingAtOpen = 0;
        bool runningAtOpen = true;
        int pollModeAtOpen = -1;
        script->password("tolm");
        // The state is captured inside the step, which is the moment the dialog is open.
        // Cancelling afterwards checks that nothing is sent.
        script->on<DateTime>([&](DateTime *dialog) {
            pingAtOpen = window->pingTimer;
            runningAtOpen = window->anyTimerRunning();
            pollModeAtOpen = window->pollMode;
            dialog->pushButtonDT2->click();
        });
        window->SetDate();

        QCOMPARE(script->pending(), 0);
        // At the moment the dialog opens, the online check must be at -10 and no kept timer may be
        // running.
        QCOMPARE(pingAtOpen, -10);
        QVERIFY(!runningAtOpen);
        // No give-up did it: the first read took the clock.
        QCOMPARE(pollModeAtOpen, 0);

        // Cancelled: nothing is sent and the timers stay stopped.
        QCOMPARE(settled().size(), 1);
        QVERIFY(!window->anyTimerRunning());
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(infoTexts(*window).isEmpty());
        QCOMPARE(device()->state().clock, kClock);
    }

    void otherRepliesShowNothing_data()
    {
        QTest::addColumn<bool>("toSetClock");
        QTest::addColumn<QByteArray>("reply");
        // The read rows use replies the command does not take as a clock, so the dialog never
        // opens and only the read is recorded.
        QTest::newRow("read clock: 1,0,6,5") << false << simReply(simBytes({1, 0, 6, 5}));
        QTest::newRow("read clock: 1,0,3") << false << simReply(simBytes({1, 0, 3}) + kClock);
        QTest::newRow("read clock: trailer only") << false << simBytes({1, 0, 2});
        // In the set rows the dialog opens and Apply sends a second record, but no reply here
        // leads to a message.
        QTest::newRow("set clock: 1,0,7,5") << true << simReply(simBytes({1, 0, 7, 5}));
        QTest::newRow("set clock: 1,0,9,4") << true << simReply(simBytes({1, 0, 9, 4}));
        // A set reply of zero length.
        QTest::newRow("set clock: zero-length") << true << QByteArray();
        QTest::newRow("set clock: trailer only") << true << simBytes({1, 0, 2});
    }

    void otherRepliesShowNothing()
    {
        QFETCH(bool, toSetClock);
        QFETCH(QByteArray, reply);
        device()->addRule(
            SimRule::on(toSetClock ? SimRequest::SetClock : SimRequest::ReadClock).reply(reply));
        bool dialogOpened = false;
        script->password("tolm");
        script->on<DateTime>([&](DateTime *dialog) {
            dialogOpened = true;
            dialog->pushButtonDT1->click();
        });
        window->SetDate();

        QCOMPARE(dialogOpened, toSetClock);
        QCOMPARE(settled().size(), toSetClock ? 2 : 1);
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(infoTexts(*window).isEmpty());
        QCOMPARE(window->curPassword, QString("tolm"));
    }

    void nothingToSendOrNoReply_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("prompt cancelled") << true << "tolm" << 0 << QString();
        QTest::newRow("empty password") << false << "" << 0 << QString();
        // Only the no-reply row sends a request, once, and shows kNoReply in the error box. A
        // cancelled prompt or an empty password sends nothing and shows nothing.
        QTest::newRow("no reply") << false << "tolm" << 1 << kNoReply;
    }

    void nothingToSendOrNoReply()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(int, sent);
        QFETCH(QString, message);
        device()->addRule(SimRule::on(SimRequest::ReadClock).silent().always());
        if (cancel)
            script->cancelPassword();
        else
            script->password(answer);
        bool dialogOpened = false;
        // The step only notes that the dialog opened, and no row may let it open.
        script->on<DateTime>([&](DateTime *) { dialogOpened = true; });
        window->SetDate();

        QCOMPARE(settled().size(), sent);
        QVERIFY(!dialogOpened);
        QCOMPARE(errorText(*window), message);
        // The colour is checked only when an error text is expected.
        if (!message.isEmpty())
            QCOMPARE(errorColour(*window), QColor(100, 10, 10));
        QVERIFY(infoTexts(*window).isEmpty());
    }
};

TOLM_TEST_CLASS(TestClockCommand)
#include "tst_clockcommand.moc"
