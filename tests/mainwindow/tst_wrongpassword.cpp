/*
 * Runs the main window's clock and monitor commands against a simulated device and checks how each
 * one ends after a wrong-password reply. The checks cover the requests sent, the error text and
 * colour, the cleared password, every timer id, and whether the online check keeps running. init
 * gives the device one log entry and a rule that answers SetClock with a fixed reply. cleanup
 * fails the row if stopSetting reports any problems.
 */
#include "commandsupport.h"
#include "datetime.h"
#include "modalscript.h"
#include "monitor.h"
#include "testregistry.h"

#include <QTest>

using namespace cmdtest;

// The device's wrong-password reply to the clock and monitor commands.
class TestWrongPassword : public CommandTest
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startSetting("tolm", [](SimDevice *device) {
            device->addLog(0, simLogRecord(QDateTime(QDate(2024, 5, 1), QTime(10, 0)), "entry"));
            // The device refuses the clock it is given.
            device->addRule(
                SimRule::on(SimRequest::SetClock).reply(simReply(simBytes({1, 0, 7, 4}))));
        }));
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void wrongPasswordEndsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        // The clock read stops the online check before the clock is set.
        QTest::addColumn<bool>("onlineCheckRuns");
        // A wrong password is refused at the clock read, so only one request is sent.
        QTest::newRow("read clock") << "clock" << "wrong" << 1 << true;
        // Typing "tolm" gets the read through; the set is then refused by the rule, making two
        // requests in all.
        QTest::newRow("set clock") << "clock" << "tolm" << 2 << false;
        QTest::newRow("monitor status") << "monitor" << "wrong" << 1 << true;
    }

    void wrongPasswordEndsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(int, sent);
        QFETCH(bool, onlineCheckRuns);
        window->startOnlineCheck(60000);
        // The spare timer is started here so the test can see that the command stops it: every
        // timerIds entry is compared with -10 afterwards.
        window->timerIds[5] = window->startSpareTimer(60000);
        script->password(typed);
        script->on<DateTime>([](DateTime *dialog) { dialog->pushButtonDT1->click(); });

        // ShowMonitor is expected to return false when its command ends in the error.
        if (command == "clock")
            window->SetDate();
        else
            QVERIFY(!window->ShowMonitor());

        QCOMPARE(settledRecords(*net, *window, device()->address()).size(), sent);
        QCOMPARE(errorText(*window), kWrongPassword);
        QCOMPARE(errorColour(*window), QColor(180, 30, 30));
        QCOMPARE(window->curPassword, QString(""));
        for (int id : window->timerIds)
            QCOMPARE(id, -10);
        QCOMPARE(window->pingTimer > 0, onlineCheckRuns);
        QVERIFY(infoTexts(*window).isEmpty());
        QVERIFY(window->monitorDlg->isHidden());
        QCOMPARE(window->frameLen, 959);
    }
};

TOLM_TEST_CLASS(TestWrongPassword)
#include "tst_wrongpassword.moc"
