/*
 * Exercises the window's UDP link against a SimNetwork that holds one simulated device: sending
 * with sendDatagram or SendFrame, reading with ReadReply, the online check, the timer slots and
 * the password encoding. Each test gets a fresh network and a fresh MainWindowProbe from init, and
 * cleanup tears them down in reverse order. Most tests set a SimRule on the device's answer to a
 * presence probe and call probeAndWait so the answer is queued. They then call ReadReply and
 * inspect the copied bytes; the device's default answer has 2 at byte 2. Timer tests read
 * pingTimer and the timerIds slots, where -10 marks a slot with no timer.
 */
#include "commandsupport.h"
#include "deviceframe.h"
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "simoutage.h"
#include "testregistry.h"

#include <QTest>
#include <QUdpSocket>

using namespace cmdtest;

namespace {

using Buffer = std::array<unsigned char, 2048>;

// What can befall the link before the next exchange.
enum Trouble {
    // Each value picks one branch of nextExchangeIsAnswered. The test data passes these values as
    // int.
    RequestWithoutRoute,
    FrameWithoutRoute,
    ProbeWithoutRoute,
    DeviceUnreachable,
    SocketClosed,
    BothProtocols,
};

} // namespace

// Sending, receiving and the give-up rule that every command shares.
class TestLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimNetwork> net;
    std::unique_ptr<MainWindowProbe> window;

    // The network is built with one device, so index 0 is the only one.
    SimDevice *device() const { return net->device(0); }

    // Sends a presence probe to the device and waits until its answer (or
    // whatever the rules send) is queued on the window's socket.
    void probeAndWait()
    {
        // Records are cleared first so that settledRecords sees only this exchange.
        net->clearRecords();
        Buffer probe{};
        frame::putHeader(probe.data(), 1, 0, 1);
        // sendDatagram goes to peerAddr, so peerAddr must point at the device before the send.
        window->peerAddr = device()->address();
        window->sendDatagram(probe.data(), 959);
        // The device answers in turn, so its answer is queued once a marker
        // sent after the probe has reached it.
        QVERIFY(!settledRecords(*net, *window, device()->address()).isEmpty());
    }

private slots:
    void init()
    {
        net = std::make_unique<SimNetwork>(1);
        QVERIFY(net->start());
        window = std::make_unique<MainWindowProbe>();
    }

    void cleanup()
    {
        window.reset();
        net.reset();
    }

    // Expected outcome: the late reply still enables the button and clears tableActive. But the
    // first wait ended with nothing, and that miss stops the online check, the spare timer in slot
    // 4 and every other timer, and sets pollMode to 1.
    void lateReplyIsProcessedButEveryTimerStops()
    {
        window->startOnlineCheck(60000);
        window->timerIds[4] = window->startSpareTimer(60000);
        // Halfway through the second wait, which runs from 200 to 700 ms.
        device()->addRule(SimRule::on(SimRequest::PresenceProbe).delay(450));
        window->peerAddr = device()->address();
        window->CheckDevice();

        QVERIFY(window->pushButtonMW2->isEnabled());
        QCOMPARE(window->tableActive, quint8(0));
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(!window->anyTimerRunning());
        // -10 here means the online check's timer was stopped.
        QCOMPARE(window->pingTimer, -10);
        QCOMPARE(window->pollMode, quint8(1));
    }

    void freshStartFailsSilently()
    {
        window->startOnlineCheck(60000);
        Buffer dest{};
        // Nothing is queued, so the read fails. Even with true passed, a first miss shows no box,
        // keeps the online check running and leaves missCount at 0.
        QVERIFY(!window->ReadReply(dest.data(), true));
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(window->pingTimer > 0);
        QCOMPARE(window->missCount, qint16(0));
    }

    void giveUpRepeatsUntilMissCountIsReset()
    {
        Buffer dest{};
        // With pollMode 0, a failed read stays quiet but leaves missCount at 51 and pollMode at 1.
        // The next miss is then handled as a give-up.
        window->pollMode = 0;
        QVERIFY(!window->ReadReply(dest.data(), false));
        QVERIFY(window->errDlg->isHidden());
        QCOMPARE(window->missCount, qint16(51));
        QCOMPARE(window->pollMode, quint8(1));

        window->startOnlineCheck(60000);
        // That give-up shows the no-reply box in dark red and stops the online check.
        QVERIFY(!window->ReadReply(dest.data(), true));
        QVERIFY(window->errDlg->isVisible());
        QCOMPARE(window->errDlg->textLabelMeEr->text(), kNoReply);
        QCOMPARE(window->errDlg->textLabelMeEr->palette().color(QPalette::WindowText),
                 QColor(100, 10, 10));
        QCOMPARE(window->pingTimer, -10);

        // After StopL, a miss no longer stops the restarted online check.
        window->StopL();
        window->startOnlineCheck(60000);
        QVERIFY(!window->ReadReply(dest.data(), false));
        QVERIFY(window->pingTimer > 0);
    }

    void replyLosesItsLastThreeBytes_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("copied");
        // ReadReply copies all but the last three bytes, and none when the datagram has three
        // bytes or fewer. For example, 10 bytes give 7 and 2048 give 2045.
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("3 bytes") << simBytes({1, 0, 2}) << 0;
        QTest::newRow("4 bytes") << simBytes({1, 0, 2, 9}) << 1;
        QTest::newRow("10 bytes") << simBytes({1, 0, 2, 3, 4, 5, 6, 7, 8, 9}) << 7;
        QTest::newRow("2048 bytes") << QByteArray(2048, 'x') << 2045;
    }

    void replyLosesItsLastThreeBytes()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, copied);
        device()->addRule(SimRule::on(SimRequest::PresenceProbe).reply(datagram));
        probeAndWait();
        Buffer dest;
        // 0xEE marks the bytes ReadReply did not write, so any write past the copied length shows
        // up in the loop.
        dest.fill(0xEE);
        QVERIFY(window->ReadReply(dest.data(), false));
        for (int i = 0; i < 2048; ++i) {
            const unsigned char expected = i < copied ? uchar(datagram[i]) : 0xEE;
            QCOMPARE(dest[i], expected);
        }
    }

    void replyStaysInTheReceiveBuffer()
    {
        device()->addRule(SimRule::on(SimRequest::PresenceProbe).reply(simBytes({1, 0, 2, 7, 8, 9})));
        probeAndWait();
        // The reply is six bytes, so only its first three reach rxBuf, and rxBuf[3] keeps the 0
        // written here.
        window->rxBuf.fill(0);
        QVERIFY(window->ReadReply(window->rxBuf.data(), false));
        QCOMPARE(window->rxBuf[0], 1);
        QCOMPARE(window->rxBuf[2], 2);
        QCOMPARE(window->rxBuf[3], 0);
    }

    void foreignSenderIsDropped()
    {
        // The foreign datagram, with 9 at byte 2, arrives first. ReadReply skips it and takes the
        // device's own answer.
        device()->addRule(
            SimRule::on(SimRequest::PresenceProbe).foreignFirst(simReply(simBytes({1, 0, 9}))));
        probeAndWait();
        Buffer dest{};
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[2], 2);
    }

    void broadcastPeerTakesAnySender()
    {
        device()->addRule(
            SimRule::on(SimRequest::PresenceProbe).foreignFirst(simReply(simBytes({3, 0, 2}))));
        probeAndWait();
        // With a broadcast peer, the sender check accepts every sender. So the foreign datagram,
        // marked by 3 at byte 0, is the one taken.
        window->peerAddr = QHostAddress(QHostAddress::Broadcast);
        Buffer dest{};
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[0], 3);
    }

    void oversizedDatagramIsDroppedAndTheSocketStaysUsable()
    {
        // The 3000-byte datagram, larger than Buffer, comes first and is skipped for the answer
        // behind it.
        device()->addRule(SimRule::on(SimRequest::PresenceProbe).oversizedFirst(3000));
        probeAndWait();
        Buffer dest{};
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[2], 2);
        QCOMPARE(window->udpSock->state(), QAbstractSocket::BoundState);

        // Nothing but an oversized datagram: the read fails, the link lives on.
        device()->addRule(SimRule::on(SimRequest::PresenceProbe).oversizedFirst(3000).silent());
        probeAndWait();
        QVERIFY(!window->ReadReply(dest.data(), false));
        // The probe after the failed read is answered as usual, so the earlier failure left the
        // socket working.
        probeAndWait();
        dest.fill(0);
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[2], 2);
    }

    void refusedDatagramDoesNotCloseTheSocket()
    {
        // Nothing listens there: the system answers port unreachable.
        Buffer probe{};
        frame::putHeader(probe.data(), 1, 0, 1);
        window->peerAddr = QHostAddress("127.0.0.99");
        window->sendDatagram(probe.data(), 959);
        // The wait gives the port-unreachable report time to arrive before the read. The read's
        // result does not matter; only the exchange that follows does.
        window->udpSock->waitForReadyRead(200);
        Buffer dest{};
        window->ReadReply(dest.data(), false);

        probeAndWait();
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[2], 2);
    }

    // A send that fails (an address without a route, a link that is down)
    // makes the toolkit close the socket at its next wait; a socket bound to
    // both protocols reports the device as ::ffff:a.b.c.d. Either way the
    // device's next answers must still be taken.
    void nextExchangeIsAnswered_data()
    {
        QTest::addColumn<int>("trouble");
        QTest::newRow("request to an address without a route") << int(RequestWithoutRoute);
        QTest::newRow("frame to an address without a route") << int(FrameWithoutRoute);
        QTest::newRow("online probe to an address without a route") << int(ProbeWithoutRoute);
        QTest::newRow("device unreachable for one request") << int(DeviceUnreachable);
        QTest::newRow("socket closed") << int(SocketClosed);
        QTest::newRow("socket bound to both protocols") << int(BothProtocols);
    }

    void nextExchangeIsAnswered()
    {
        QFETCH(int, trouble);
        const QHostAddress nowhere("10.1.2.3");
        Buffer request{};
        frame::putHeader(request.data(), 1, 0, 1);
        Buffer dest{};
        // The outage object is built for every row, but only DeviceUnreachable starts it, and that
        // branch ends it before the shared checks below.
        SimOutage outage(device()->address());
        switch (trouble) {
        case RequestWithoutRoute:
            window->peerAddr = nowhere;
            window->sendDatagram(request.data(), 959);
            QVERIFY(!window->readStandardReply(dest));
            break;
        case FrameWithoutRoute:
            window->peerAddr = nowhere;
            window->SendFrame(request.data(), 30069);
            QVERIFY(!window->ReadReply(dest.data(), false));
            break;
        case ProbeWithoutRoute:
            window->peerAddr = nowhere;
            // The online tick sends its own probe, and its failure shows as off line.
            window->onlineCheckTick();
            QCOMPARE(window->textLabelOFF->text(), kOffLine);
            break;
        case DeviceUnreachable:
            QVERIFY(outage.start());
            window->peerAddr = device()->address();
            window->sendDatagram(request.data(), 959);
            QVERIFY(!window->readStandardReply(dest));
            outage.end();
            QVERIFY(!outage.isOn());
            break;
        case SocketClosed:
            window->udpSock->close();
            break;
        case BothProtocols:
            delete window->udpSock;
            // Replaces the window's socket with one bound to QHostAddress::Any on any free port.
            window->udpSock = new QUdpSocket;
            QVERIFY(window->udpSock->bind(QHostAddress::Any, 0));
            break;
        }

        // Every row ends the same way: an online tick to the device must read on line, and a plain
        // probe must be read back with 2 at byte 2.
        window->peerAddr = device()->address();
        window->onlineCheckTick();
        QCOMPARE(window->textLabelOFF->text(), kOnLine);
        probeAndWait();
        dest.fill(0);
        QVERIFY(window->ReadReply(dest.data(), false));
        QCOMPARE(dest[2], 2);
    }

    void killAllTimersLeavesTheOnlineCheck()
    {
        window->startOnlineCheck(60000);
        window->timerIds[5] = window->startSpareTimer(60000);
        // KillAllTimers resets every timerIds slot to -10 but leaves pingTimer running.
        window->KillAllTimers();
        QVERIFY(window->pingTimer > 0);
        for (int id : window->timerIds)
            QCOMPARE(id, -10);
    }

    void recycledTimerIdIsNotTheOnlineCheck()
    {
        window->peerAddr = device()->address();
        window->startOnlineCheck(5);
        const int old = window->pingTimer;
        window->StopAllTimers();
        QCOMPARE(window->pingTimer, -10);
        // The spare timer may get the stopped check's id. If its events were taken for the online
        // check, a probe would be recorded and the label would change.
        const int spare = window->startSpareTimer(5);
        if (spare != old)
            QSKIP("the toolkit did not reuse the timer id, so the case cannot arise here");
        // Five spare firings with no probe recorded, and the label still showing off line, show
        // the window tells the two timers apart.
        QTRY_VERIFY(window->spareFires >= 5);
        QVERIFY(net->records().isEmpty());
        QCOMPARE(window->textLabelOFF->text(),
                 QString("<font color=\"#dc0000\"><b>OFF Line</b></font>"));
    }

    void passwordForms_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("whole");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("cut");
        // The short last group takes bits of the group before it.
        const QByteArray b14 = "YWJjZGVmZ2hpamtsbW5=";
        const QByteArray b15 = "YWJjZGVmZ2hpamtsbW5v";
        // The field form is the whole form padded with zeros to 30 bytes. For 14 characters the
        // cut form drops the whole form's last byte; for 15 it keeps all 20. An empty password
        // gives nothing but zeros.
        QTest::newRow("14 characters") << "abcdefghijklmn" << b14 << b14 + QByteArray(10, 0)
                                       << b14.left(19);
        QTest::newRow("15 characters") << "abcdefghijklmno" << b15 << b15 + QByteArray(10, 0)
                                       << b15;
        QTest::newRow("empty") << "" << QByteArray() << QByteArray(30, 0) << QByteArray();
    }

    void passwordForms()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, whole);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, cut);
        // The form's bytes and the one after them, which must stay zero.
        const auto bytes = [&](frame::PasswordForm form, int length) {
            Buffer buffer{};
            frame::putPassword(buffer.data(), password, form);
            // Every password form starts at byte 3 of the buffer.
            return QByteArray(reinterpret_cast<const char *>(buffer.data()) + 3, length + 1);
        };
        const QByteArray zero(1, 0);
        QCOMPARE(bytes(frame::PasswordForm::Whole, whole.size()), whole + zero);
        QCOMPARE(bytes(frame::PasswordForm::Field, 30), field + zero);
        QCOMPARE(bytes(frame::PasswordForm::Cut, cut.size()), cut + zero);
    }
};

TOLM_TEST_CLASS(TestLink)
#include "tst_link.moc"
