#include "commandsupport.h"
#include "config.h"
#include "configblock.h"
#include "datetime.h"
#include "monitor.h"
#include "testregistry.h"
#include "writing.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace cmdtest;

namespace {

constexpr int kFlood = 10000;
// Few enough datagrams of each kind that, with the reply behind them, they
// all fit the socket's default receive buffer (about 208 KiB, each datagram
// counting its kernel overhead too): however late the configurator reads, the
// kernel never drops the reply itself.
constexpr int kQueueable = 16;
constexpr int kUploadSlot = 5;

// 2024-05-17 12:30:00, a Friday.
const QByteArray kClock = simBytes({24, 5, 17, 5, 12, 30, 0});
const QString kDefaultsSet = "mse: Default values was set.<br>Please wait for Tolm's restart.";

QByteArray named(QByteArray block, const QByteArray &name)
{
    const int offset = configblock::Layout[configblock::StationName].offset;
    return block.replace(offset, 15, simFitted(name, 15));
}

// A reply from the foreign address that would open the dialog on its block.
QByteArray intruder()
{
    return simReply(simBytes({1, 0, 2}) + named(QByteArray(1024, '\0'), "Intruder"));
}

enum class Command { ReadConfig, ReadClock, Defaults };
enum class Read { Configuration, OnlineCheck, Monitor, FirmwareStart };

// Sends a datagram from the foreign address to the configurator's port
// about 5000 times a second, from its own thread, until it is destroyed.
class Flooder
{
public:
    Flooder(quint16 port, const QByteArray &datagram)
        : m_thread([this, port, datagram] { run(port, datagram); })
    {
    }
    ~Flooder()
    {
        m_stop = true;
        m_thread.join();
    }
    int sent() const { return m_sent; }

private:
    void run(quint16 port, const QByteArray &datagram)
    {
        QUdpSocket socket;
        if (!socket.bind(SimNetwork::foreignAddress(), 0))
            return;
        while (!m_stop) {
            if (socket.writeDatagram(datagram, QHostAddress::LocalHost, port) > 0)
                ++m_sent;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread; // last: it starts once the flags exist
};

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Read)

// Hostile traffic on the link: floods from a foreign address and oversized
// datagrams ahead of a device's reply, and a device that answers twice.
class TestFlood : public CommandTest
{
    Q_OBJECT

    QByteArray block; // the device's own configuration block

    QString readConfiguration() { return CommandTest::readConfiguration("tolm"); }

    // Reads status and logs; the messages the UPS log shows, or the error
    // box's text when one is up.
    QStringList readMonitor()
    {
        window->errDlg->hide();
        window->monitorDlg->hide();
        script = std::make_unique<ModalScript>();
        script->password("tolm");
        window->ShowMonitor();
        return window->errDlg->isHidden() ? shownMessages(window->monitorDlg->tableUL)
                                          : QStringList{errorText(*window)};
    }

    void addLogs(int count)
    {
        for (int i = 0; i < count; ++i)
            device()->addLog(0, simLogRecord(QDateTime(QDate(2024, 5, 1), QTime(10, 0, i)),
                                             QString("entry %1").arg(i)));
    }

    // Runs one command with the dialogs answered; true when its outcome is
    // the one the device's own reply gives.
    bool succeeds(Command command)
    {
        window->errDlg->hide();
        for (InfoMes2 *box : window->findChildren<InfoMes2 *>())
            box->close();
        script = std::make_unique<ModalScript>();
        switch (command) {
        case Command::ReadConfig:
            return readConfiguration() == "Genuine";
        case Command::ReadClock: {
            auto hour = std::make_shared<int>(-1);
            script->password("tolm");
            script->on<DateTime>([hour](DateTime *dialog) {
                *hour = dialog->spinBoxHo->value();
                dialog->pushButtonDT2->click();
            });
            window->SetDate();
            return *hour == 12 && window->errDlg->isHidden();
        }
        case Command::Defaults: {
            script->password("tolm");
            const bool done = window->DafaultSet();
            // No rescan in the middle of the test.
            window->KillAllTimers();
            return done && infoTexts(*window) == QStringList{kDefaultsSet};
        }
        }
        return false;
    }

private slots:
    void init()
    {
        QVERIFY(startSetting("tolm", [this](SimDevice *device) {
            device->setClock(kClock);
            block = named(device->state().config, "Genuine");
            device->setConfigBlock(block);
        }));
    }

    void cleanup()
    {
        const QStringList problems = stopSetting();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The device itself sends a flood, then its reply 50 ms later, mostly
    // after the configurator has dropped the flood: a foreign or oversized
    // datagram is never taken and never ends a wait, so the reply is.
    void floodAheadOfTheReply_data()
    {
        QTest::addColumn<SimRule>("rule");
        const auto read = [] { return SimRule::on(SimRequest::ReadConfig).pauseBeforeReply(50); };
        QTest::newRow("foreign replies") << read().foreignFirst(intruder(), kQueueable);
        QTest::newRow("foreign refusals")
            << read().foreignFirst(simReply(simBytes({1, 0, 1, 4})), kQueueable);
        QTest::newRow("oversized") << read().oversizedFirst(3000, kQueueable);
        QTest::newRow("both")
            << read().oversizedFirst(3000, kQueueable).foreignFirst(intruder(), kQueueable);
    }

    void floodAheadOfTheReply()
    {
        QFETCH(SimRule, rule);
        device()->addRule(rule);
        QCOMPARE(readConfiguration(), QString("Genuine"));
        QVERIFY(window->errDlg->isHidden());
        QCOMPARE(window->udpSock->state(), QAbstractSocket::BoundState);

        // Whatever of the flood is still queued is not taken by the next
        // command either.
        QVERIFY(succeeds(Command::ReadConfig));
    }

    // The configurator's socket is full of hostile datagrams when it asks,
    // junk from the device's own address among them: the command discards
    // the queue before it sends, and takes the reply that comes later.
    void floodQueuedBeforeTheRequest()
    {
        QUdpSocket foreign;
        QVERIFY(foreign.bind(SimNetwork::foreignAddress(), 0));
        // From the device's address, but not its port: the sender check
        // looks at the address only.
        QUdpSocket fromDevice;
        QVERIFY(fromDevice.bind(device()->address(), 0));
        const QByteArray oversized = simReply(simBytes({1, 0, 2}) + block).leftJustified(3000, 'x');
        const QByteArray junk = simReply(QByteArray(12, char(0xA5)));
        const QHostAddress to(QHostAddress::LocalHost);
        const quint16 port = window->udpSock->localPort();
        for (int i = 0; i < kFlood; ++i) {
            fromDevice.writeDatagram(junk, to, port);
            foreign.writeDatagram(intruder(), to, port);
            fromDevice.writeDatagram(oversized, to, port);
        }
        QVERIFY(window->udpSock->hasPendingDatagrams());
        device()->addRule(SimRule::on(SimRequest::ReadConfig).delay(200));

        QCOMPARE(readConfiguration(), QString("Genuine"));
        QVERIFY(window->errDlg->isHidden());
        QVERIFY(!window->udpSock->hasPendingDatagrams());
        QVERIFY(succeeds(Command::ReadConfig));
    }

    // A flood of foreign datagrams, about 5000 a second, all through a read
    // that the device answers 20 ms late: the waits go on to their end past
    // every dropped datagram, so the reply is taken and no miss stops the
    // window's timers.
    void floodDuringTheRead_data()
    {
        QTest::addColumn<Read>("read");
        QTest::newRow("configuration read") << Read::Configuration;
        QTest::newRow("online check") << Read::OnlineCheck;
        QTest::newRow("monitor read") << Read::Monitor;
        QTest::newRow("firmware start") << Read::FirmwareStart;
    }

    void floodDuringTheRead()
    {
        QFETCH(Read, read);
        addLogs(4);
        device()->addRule(SimRule().delay(20).always());
        std::unique_ptr<Flooder> flood;
        const auto startFlood = [&] {
            flood = std::make_unique<Flooder>(window->udpSock->localPort(), intruder());
        };
        // A miss stops every timer of the window.
        window->startOnlineCheck(60000);

        switch (read) {
        case Read::Configuration:
            startFlood();
            QCOMPARE(readConfiguration(), QString("Genuine"));
            break;
        case Read::OnlineCheck:
            startFlood();
            window->lineEditMW1->setText(device()->address().toString());
            QTRY_VERIFY_WITH_TIMEOUT(window->textLabelOFF->text() != kChecking, 10000);
            QCOMPARE(window->textLabelOFF->text(), kOnLine);
            break;
        case Read::Monitor:
            startFlood();
            QCOMPARE(readMonitor(), QStringList({"entry 0", "entry 1", "entry 2", "entry 3"}));
            break;
        case Read::FirmwareStart: {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString path = dir.filePath("firmware.bin");
            QVERIFY(simWriteFile(path, simFirmwareFile(QByteArray(100, 'x'), 100)));
            // The upload makes its own socket before it asks.
            script->answer(true).chooseFile(path, startFlood).answer(true).password("tolm");
            window->Firmware();
            QVERIFY(window->writeDlg->isVisible());
            // The upload start stops every timer itself; its own runs.
            QVERIFY(window->timerIds[kUploadSlot] > 0);
            window->StopAllTimers();
            break;
        }
        }
        QVERIFY(flood && flood->sent() > 0);
        QVERIFY(window->errDlg->isHidden());
        if (read != Read::FirmwareStart)
            QVERIFY(window->pingTimer > 0);
    }

    // A configuration read whose reply comes twice, or too late for the
    // read: the copy left queued is no answer to the clock read that
    // follows, which shows the device's clock.
    void earlierReplyIsNoAnswerToTheClockRead_data()
    {
        QTest::addColumn<SimRule>("rule");
        QTest::newRow("duplicated") << SimRule::on(SimRequest::ReadConfig).duplicate();
        // Long after the read's 700 ms of waits, even on a slow machine.
        QTest::newRow("late") << SimRule::on(SimRequest::ReadConfig).delay(2000);
    }

    void earlierReplyIsNoAnswerToTheClockRead()
    {
        QFETCH(SimRule, rule);
        device()->addRule(rule);
        readConfiguration();
        QTRY_VERIFY_WITH_TIMEOUT(window->udpSock->hasPendingDatagrams(), 30000);
        QVERIFY(succeeds(Command::ReadClock));
    }

    // Each command run twice against a device that answers every request
    // twice: the copy left queued is taken by the next exchange, which asks
    // the same and so gets the same answer. Then once more with a device
    // that answers once.
    void deviceAnsweringTwice_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("configuration read") << Command::ReadConfig;
        QTest::newRow("clock read") << Command::ReadClock;
        QTest::newRow("defaults") << Command::Defaults;
    }

    void deviceAnsweringTwice()
    {
        QFETCH(Command, command);
        device()->addRule(SimRule().always().duplicate());
        QVERIFY(succeeds(command));
        QVERIFY(succeeds(command));
        device()->clearRules();
        QVERIFY(succeeds(command));
    }

    // The monitor read asks many things in a row: the copy left queued by
    // each answer is discarded before the next request, or passed over when
    // it comes after, so no copy is taken for another record.
    void monitorOfADeviceAnsweringTwice()
    {
        addLogs(4);
        const QStringList all = {"entry 0", "entry 1", "entry 2", "entry 3"};
        device()->addRule(SimRule().always().duplicate());
        QCOMPARE(readMonitor(), all);
        device()->clearRules();
        QCOMPARE(readMonitor(), all);
    }
};

TOLM_TEST_CLASS(TestFlood)
#include "tst_flood.moc"
