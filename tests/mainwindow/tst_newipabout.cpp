/*
 * Tests for changing the device's address through the new-IP dialog, and for the about window.
 * answerNewIp registers a scripted answer for the next ChangeIP dialog, so it must run before
 * IPchan opens that dialog. Each test then checks what went onto the simulated network and the
 * window's state: the stored address, the peer address, timers, message boxes and leftover
 * dialogs. init starts a setting before every test, and cleanup fails the test if stopping it
 * reports problems.
 */
#include "changeip.h"
#include "commandsupport.h"
#include "modalscript.h"
#include "testregistry.h"
#include "tolmabout.h"

#include <QPointer>
#include <QTest>

using namespace cmdtest;

// Giving the device a new address, and the about window.
class TestNewIpAndAbout : public CommandTest
{
    Q_OBJECT

    QList<SimRecord> settledBroadcasts()
    {
        return settledRecords(*net, *window, QHostAddress(QHostAddress::Broadcast));
    }

    // Types the text as the new address and presses Apply, or Cancel for a
    // null text; keeps the old address the dialog showed.
    void answerNewIp(const QString &text, QString *oldShown)
    {
        // The lambda keeps its own copy of text, but oldShown must stay valid until the dialog
        // appears inside IPchan. A null QString() selects Cancel, while an empty one would be
        // typed as an address.
        script->on<ChangeIP>([text, oldShown](ChangeIP *dialog) {
            *oldShown = dialog->lineEditOldIP->text();
            if (text.isNull()) {
                dialog->pushButtonN2->click();
                return;
            }
            dialog->lineEditNewIP->setText(text);
            dialog->pushButtonN1->click();
        });
    }

    static int discoveries(const QList<SimRecord> &records)
    {
        int count = 0;
        for (const SimRecord &record : records)
            count += record.request == SimRequest::Discovery;
        return count;
    }

private slots:
    void init()
    {
        QVERIFY(startSetting(QString()));
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void newAddressIsBroadcastAndARescanFollows_data()
    {
        QTest::addColumn<QString>("deviceAnswer");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted")
            << "accept"
            << "mse: New IP address  was accepted.<br>Please wait for Tolm's restart."
            << QString();
        QTest::newRow("no reply") << "silent" << QString() << "New IP address wasn't set.";
        QTest::newRow("other reply") << "other" << QString() << "New IP address wasn't set.";
    }

    void newAddressIsBroadcastAndARescanFollows()
    {
        QFETCH(QString, deviceAnswer);
        QFETCH(QString, info);
        QFETCH(QString, error);
        // "accept" adds no rule, so the simulated device answers NewIp as it normally would.
        if (deviceAnswer == "silent")
            device()->addRule(SimRule::on(SimRequest::NewIp).silent());
        if (deviceAnswer == "other")
            device()->addRule(SimRule::on(SimRequest::NewIp).reply(simReply(simBytes({3, 0, 3}))));
        // Kept so the test can check later that curIPnum stays the same while curIP takes the new
        // octets.
        const unsigned long oldNumber = window->curIPnum;
        QString oldShown;
        answerNewIp("127.0.0.9", &oldShown);
        QVERIFY(window->IPchan());

        QCOMPARE(oldShown, QString("127.0.0.2"));
        const QList<SimRecord> sent = settledBroadcasts();
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].broadcast);
        // The request is one broadcast frame of length 959, and its payload ends with the typed
        // octets 127, 0, 0, 9.
        QCOMPARE(sent[0].data, simFrame(simBytes({3, 0, 1, 127, 0, 0, 9}), 959));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(window->curIP), 4),
                 simBytes({127, 0, 0, 9}));
        QCOMPARE(window->curIPnum, oldNumber);
        QCOMPARE(window->peerAddr, QHostAddress(QHostAddress::Broadcast));
        QCOMPARE(window->frameLen, 959);
        // Rows that fail have an empty info, so they expect no info text at all.
        QCOMPARE(infoTexts(*window), info.isEmpty() ? QStringList() : QStringList(info));
        QCOMPARE(errorText(*window), error);
        // The colour only means something when an error text is shown.
        if (!error.isEmpty())
            QCOMPARE(errorColour(*window), QColor(150, 10, 10));

        // A rescan some seconds later, and only one.
        QTRY_VERIFY_WITH_TIMEOUT(discoveries(net->records()) > 0, 20000);
        // There is exactly one discovery, so the loop below picks up its time.
        const QList<SimRecord> records = net->records();
        QCOMPARE(discoveries(records), 1);
        qint64 rescanAt = 0;
        for (const SimRecord &record : records) {
            if (record.request == SimRequest::Discovery)
                rescanAt = record.timeMs;
        }
        // Even when the device refuses or stays silent, the rescan waits at least 4000 ms after
        // the broadcast.
        QVERIFY(rescanAt - sent[0].timeMs >= 4000);
        QVERIFY(!window->anyTimerRunning());
        // After the rescan, peerAddr points at the device again instead of the broadcast address.
        QCOMPARE(window->peerAddr, device()->address());
    }

    void noAddressSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxText");
        // An all-zero address is rejected without any box, an octet of 256 shows the wrong-address
        // box, and a null text cancels the dialog.
        QTest::newRow("0.0.0.0") << "0.0.0.0" << QString();
        QTest::newRow("octet above 255") << "10.0.0.256" << "You entered wrong IP address.";
        QTest::newRow("cancelled") << QString() << QString();
    }

    void noAddressSendsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, boxText);
        QString oldShown;
        answerNewIp(typed, &oldShown);
        QVERIFY(!window->IPchan());

        // A pending count of zero proves the dialog did open and was answered in every row.
        QCOMPARE(script->pending(), 0);
        QVERIFY(settledBroadcasts().isEmpty());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(window->curIP), 4),
                 simBytes({127, 0, 0, 2}));
        QCOMPARE(window->timerIds[4], -10);
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(infoTexts(*window).isEmpty());
        QStringList boxes;
        // Only visible MessageErr children count, so a box that was built but hidden does not fail
        // the row.
        for (const MessageErr *box : window->findChildren<MessageErr *>()) {
            if (box->isVisible())
                boxes << box->textLabelMeEr->text();
        }
        QCOMPARE(boxes, boxText.isEmpty() ? QStringList() : QStringList(boxText));
    }

    // Each click opens one more about window, which goes once closed.
    void eachAboutClickOpensOneMoreWindow()
    {
        window->show();
        // Both timers are running before the click so the test can show that the about click
        // resets every timerIds slot to -10 while pingTimer keeps running.
        window->startOnlineCheck(60000);
        window->timerIds[5] = window->startSpareTimer(60000);
        window->pushButtonMW6->click();

        QList<TolmAbout *> abouts = window->findChildren<TolmAbout *>();
        QCOMPARE(abouts.size(), 1);
        // The QPointer turns null once the closed window is deleted, which is what the wait below
        // relies on.
        QPointer<TolmAbout> first = abouts[0];
        QCOMPARE(first->objectName(), QString("about"));
        QVERIFY(first->isWindow());
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowModality(), Qt::ApplicationModal);
        for (int id : window->timerIds)
            QCOMPARE(id, -10);
        QVERIFY(window->pingTimer > 0);

        first->pushButtonAbout->click();
        QTRY_VERIFY(first.isNull());
        // Two clicks without closing the first window leave two about windows, both visible.
        window->pushButtonMW6->click();
        window->pushButtonMW6->click();
        abouts = window->findChildren<TolmAbout *>();
        QCOMPARE(abouts.size(), 2);
        QVERIFY(abouts[0]->isVisible());
        QVERIFY(abouts[1]->isVisible());
    }

    // Each new-IP dialog goes once it has its answer, or once the error box
    // it showed for a bad address is closed: nothing piles up behind the
    // main window.
    void newIpDialogGoesWhenDone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reported");
        QTest::newRow("cancelled") << QString() << false;
        QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
        QTest::newRow("bad address") << "10.0.0.256" << true;
        QTest::newRow("accepted") << "127.0.0.9" << false;
    }

    void newIpDialogGoesWhenDone()
    {
        QFETCH(QString, typed);
        QFETCH(bool, reported);
        QString oldShown;
        answerNewIp(typed, &oldShown);
        window->IPchan();
        // Stopping the timers keeps the delayed rescan from running during the waits below.
        window->KillAllTimers();
        // This flushes pending deleteLater calls, so dialogs that are already answered are gone
        // before the error boxes are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<MessageErr *> boxes;
        // The wrong-address box is a child of its ChangeIP dialog, so that dialog stays alive
        // until the box is closed.
        for (ChangeIP *dialog : window->findChildren<ChangeIP *>())
            boxes += dialog->findChildren<MessageErr *>();
        QCOMPARE(boxes.size(), reported ? 1 : 0);
        if (reported) {
            QVERIFY(boxes[0]->isVisible());
            // Closing the box releases its dialog, and QTRY_VERIFY then waits for the dialog to be
            // deleted.
            boxes[0]->pushButtonMeEr->click();
        }
        QTRY_VERIFY(window->findChildren<ChangeIP *>().isEmpty());
    }
};

TOLM_TEST_CLASS(TestNewIpAndAbout)
#include "tst_newipabout.moc"
