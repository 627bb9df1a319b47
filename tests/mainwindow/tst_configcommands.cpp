/*
 * Runs the main window's configuration commands, Configure and DafaultSet, against a simulated
 * device whose password is kPassword. The tests check the recorded requests by kind through
 * recordsOf, the block the device stores and the boxes the window shows. init shows the window and
 * sets the serial of row 0, and cleanup fails the test on any problem that stopSetting reports.
 * The cases cover the read request, writing an edited block, empty and wrong passwords, missing or
 * refused replies, the defaults request and its rescan, and an address with no route typed before
 * a command.
 */
#include "commandsupport.h"
#include "config.h"
#include "configblock.h"
#include "testregistry.h"

#include <QTest>
#include <memory>

using namespace cmdtest;

namespace {

const QString kPassword = "tolm5"; // five characters: the text ends in "="

// Keeps the order in which the network recorded the requests, filtered by kind.
QList<SimRecord> recordsOf(const SimNetwork &net, SimRequest request)
{
    QList<SimRecord> found;
    for (const SimRecord &record : net.records())
        if (record.request == request)
            found << record;
    return found;
}

QString visibleInfoText(QWidget *window)
{
    // Only a visible InfoMes2 counts, and the first visible one in findChildren order is returned.
    // An empty string means no such box.
    for (InfoMes2 *box : window->findChildren<InfoMes2 *>())
        if (box->isVisible())
            return box->textLabelIM->text();
    return QString();
}

} // namespace

// Reading and writing the configuration, and restoring the defaults.
class TestConfigCommands : public CommandTest
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startSetting(kPassword));
        window->show();
        // The serial of table row 0, set before any command reads it.
        window->rowSerial[0] = "001AB005FF10";
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void readRequestCarriesTheWholeText()
    {
        // Rejecting the dialog ends the command after the read, so no write may be recorded.
        script->password(kPassword).on<Config>([](Config *dialog) { dialog->reject(); });
        window->Configure();

        const QList<SimRecord> reads = recordsOf(*net, SimRequest::ReadConfig);
        QCOMPARE(reads.size(), 1);
        const QByteArray text = simPasswordText(kPassword);
        // The read request carries the text whole, '=' included, unlike the defaults request
        // below, which sends only its first 7 bytes.
        QVERIFY(text.endsWith('='));
        QCOMPARE(reads[0].data, simFrame(simBytes({1, 0, 1}) + text, 962));
        QVERIFY(recordsOf(*net, SimRequest::WriteConfig).isEmpty());
        QCOMPARE(window->frameLen, 959);
    }

    void applyWritesTheEditedBlock()
    {
        // The station name's offset within the configuration block, which starts at byte 33 of the
        // request.
        const int nameOffset = configblock::Layout[configblock::StationName].offset;
        script->password(kPassword).on<Config>([](Config *dialog) {
            dialog->lineEditN_Name->setText("Edited");
            dialog->pushButtonOK->click();
        });
        window->Configure();

        const QList<SimRecord> writes = recordsOf(*net, SimRequest::WriteConfig);
        QCOMPARE(writes.size(), 1);
        const QByteArray request = writes[0].data;
        // The write request is 3 header bytes, 30 bytes of fitted password text, the block from
        // byte 33, then zeros from byte 650: 33 + 617 + 9 = 659.
        QCOMPARE(request.size(), 659);
        QCOMPARE(request.left(3), simBytes({1, 0, 9}));
        QCOMPARE(request.mid(3, 30), simFitted(simPasswordText(kPassword), 30));
        // The six letters are followed by a zero byte, making 7 bytes in all.
        QCOMPARE(request.mid(33 + nameOffset, 7), QByteArray("Edited\0", 7));
        QCOMPARE(request.mid(650), QByteArray(9, 0));

        const QByteArray held = device()->state().config;
        // The device stores the 617 bytes that follow the 33-byte header.
        QCOMPARE(held.left(617), request.mid(33, 617));
        QCOMPARE(visibleInfoText(window.get()),
                 QString("New configuration was accepted.<br>Please wait for Tolm's restart."));
        QVERIFY(window->errDlg->isHidden());
    }

    void emptyPasswordSendsNothing()
    {
        // An empty answer and a cancelled prompt each end the command before anything is sent.
        script->password("");
        window->Configure();
        script->cancelPassword();
        window->Configure();
        QVERIFY(net->records().isEmpty());
        QVERIFY(window->errDlg->isHidden());
    }

    void wrongPasswordToTheRead()
    {
        window->startOnlineCheck(60000);
        // A spare timer in slot 6 shows which timers a wrong password stops: slot 6 ends at -10,
        // while the online check keeps running.
        window->timerIds[6] = window->startSpareTimer(60000);
        script->password("wrong");
        window->Configure();
        QCOMPARE(window->errDlg->textLabelMeEr->text(), kWrongPassword);
        QCOMPARE(errorColour(*window), QColor(180, 30, 30));
        QVERIFY(window->errDlg->isVisible());
        QCOMPARE(window->timerIds[6], -10);
        QVERIFY(window->pingTimer > 0);
        // The rejected password is not kept as the current one.
        QCOMPARE(window->curPassword, QString(""));
        QVERIFY(window->configDlg->isHidden());
    }

    // Without the device's block the dialog does not open and nothing is
    // written back.
    void noBlockNoDialog_data()
    {
        QTest::addColumn<SimRule>("rule");
        QTest::addColumn<bool>("noReplyShown");
        // With a silent device the error box shows the no-reply text; with another reply no box
        // appears.
        QTest::newRow("silent") << SimRule::on(SimRequest::ReadConfig).silent() << true;
        QTest::newRow("other reply")
            << SimRule::on(SimRequest::ReadConfig).reply(simReply(simBytes({1, 0, 3}))) << false;
    }

    void noBlockNoDialog()
    {
        QFETCH(SimRule, rule);
        QFETCH(bool, noReplyShown);
        device()->addRule(rule);
        // The flag is shared with the step rather than captured by reference, because the step
        // stays queued in the script when the dialog never opens.
        auto opened = std::make_shared<bool>(false);
        script->password(kPassword).on<Config>([opened](Config *dialog) {
            *opened = true;
            dialog->reject();
        });
        window->Configure();
        QVERIFY(!*opened);
        QVERIFY(recordsOf(*net, SimRequest::WriteConfig).isEmpty());
        QCOMPARE(window->errDlg->isVisible(), noReplyShown);
    }

    void writeReplies_data()
    {
        QTest::addColumn<SimRule>("rule");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << SimRule::on(SimRequest::WriteConfig).reply(simReply(simBytes({1, 0, 9, 4})))
            << "Incorrect password.";
        QTest::newRow("refused")
            << SimRule::on(SimRequest::WriteConfig).reply(simReply(simBytes({1, 0, 3})))
            << "ERROR: New configuration wasn't accepted.";
        // The no-reply text is replaced at once.
        QTest::newRow("no reply") << SimRule::on(SimRequest::WriteConfig).silent()
                                  << "ERROR: New configuration wasn't accepted.";
    }

    void writeReplies()
    {
        QFETCH(SimRule, rule);
        QFETCH(QString, message);
        device()->addRule(rule);
        window->startOnlineCheck(60000);
        script->password(kPassword).on<Config>(
            [](Config *dialog) { dialog->pushButtonOK->click(); });
        window->Configure();
        QCOMPARE(window->errDlg->textLabelMeEr->text(), message);
        QCOMPARE(errorColour(*window), QColor(150, 10, 10));
        QCOMPARE(window->curPassword, kPassword);
        // Only the password refusal is checked to leave the online check running.
        if (message == "Incorrect password.")
            QVERIFY(window->pingTimer > 0);
    }

    void defaultsRequest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("frameLen");
        QTest::addColumn<QByteArray>("payload");
        // The payload is the first 7 bytes of the text, which drops the trailing '=', and the
        // frame length follows window->frameLen.
        QTest::newRow("text cut before =") << kPassword << 959
                                           << simPasswordText(kPassword).left(7);
        QTest::newRow("after a firmware start") << kPassword << 1029
                                                << simPasswordText(kPassword).left(7);
        // An empty password still sends one defaults request, with no payload.
        QTest::newRow("empty password") << "" << 959 << QByteArray();
    }

    void defaultsRequest()
    {
        QFETCH(QString, password);
        QFETCH(int, frameLen);
        QFETCH(QByteArray, payload);
        window->frameLen = frameLen;
        script->password(password);
        window->DafaultSet();
        const QList<SimRecord> requests = recordsOf(*net, SimRequest::Defaults);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].data, simFrame(simBytes({1, 0, 8}) + payload, frameLen));
    }

    void wrongPasswordToTheDefaults()
    {
        window->startOnlineCheck(60000);
        script->password("wrong");
        // DafaultSet returns false when the password is refused.
        QVERIFY(!window->DafaultSet());
        QCOMPARE(window->errDlg->textLabelMeEr->text(), kWrongPassword);
        QCOMPARE(errorColour(*window), QColor(180, 30, 30));
        QCOMPARE(window->curPassword, QString(""));
        QVERIFY(window->pingTimer > 0);
        QCOMPARE(window->timerIds[6], -10);
    }

    void defaultsRefused()
    {
        device()->addRule(SimRule::on(SimRequest::Defaults).silent());
        script->password(kPassword);
        QVERIFY(!window->DafaultSet());
        QCOMPARE(window->errDlg->textLabelMeEr->text(),
                 QString("Error: Default values can't  be set."));
        QCOMPARE(errorColour(*window), QColor(150, 10, 10));
        // A refused defaults request leaves no rescan timer running in slot 6.
        QVERIFY(window->timerIds[6] <= 0);
    }

    // An address without a route typed into the connect field: not even its
    // probe can be sent. The device chosen afterwards, and a live address
    // typed afterwards, work as if it had never been typed.
    void addressWithoutARouteLeavesTheLinkWorking()
    {
        QTest::keyClicks(window->lineEditMW1, "10.1.2.3");
        QCOMPARE(window->lineEditMW1->text(), QString("10.1.2.3"));
        // The off-line label appears within 10 s, and by then the online check is stopped at -10.
        QTRY_COMPARE_WITH_TIMEOUT(window->textLabelOFF->text(), kOffLine, 10000);
        QCOMPARE(window->pingTimer, -10);

        // The device chosen next must work even though the failed address is still in the field.
        makeCurrent(*window, device());
        QVERIFY(!readConfiguration(kPassword).isNull());
        script = std::make_unique<ModalScript>();
        script->password(kPassword);
        QVERIFY(window->DafaultSet());
        QCOMPARE(visibleInfoText(window.get()),
                 QString("Default values was set.<br>Please wait for Tolm's restart."));
        QCOMPARE(recordsOf(*net, SimRequest::Defaults).size(), 1);
        QVERIFY(window->errDlg->isHidden());

        // Clearing the field and typing the live address must bring back the on-line label.
        window->lineEditMW1->clear();
        QTest::keyClicks(window->lineEditMW1, device()->address().toString());
        QTRY_COMPARE_WITH_TIMEOUT(window->textLabelOFF->text(), kOnLine, 10000);
    }

    void acceptedDefaultsRescanOnce()
    {
        script->password(kPassword);
        QVERIFY(window->DafaultSet());
        QCOMPARE(visibleInfoText(window.get()),
                 QString("Default values was set.<br>Please wait for Tolm's restart."));
        // Accepted defaults start a timer in slot 6. When it fires, one discovery is sent, the
        // slot ends at -10 and no timer is left running.
        QVERIFY(window->timerIds[6] > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!recordsOf(*net, SimRequest::Discovery).isEmpty(), 15000);
        QCOMPARE(window->timerIds[6], -10);
        QVERIFY(!window->anyTimerRunning());
        // Exactly one discovery is sent, so the rescan is not repeated.
        QCOMPARE(recordsOf(*net, SimRequest::Discovery).size(), 1);
        // The rescan writes the device's address back into column 3 of row 0.
        QCOMPARE(window->MainTable->item(0, 3)->text(), device()->address().toString());
    }
};

TOLM_TEST_CLASS(TestConfigCommands)
#include "tst_configcommands.moc"
