#include "commandsupport.h"
#include "config.h"
#include "configblock.h"
#include "datetime.h"
#include "monitor.h"
#include "testregistry.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>

using namespace cmdtest;

namespace {

constexpr int kFlood = 10000;
// The waits of a configuration read (200 ms, then 500 ms), and room for a
// loaded machine and the sanitizers: an upper bound, not a speed target.
constexpr int kReadWaits = 700;
constexpr int kMargin = 4000;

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

} // namespace

Q_DECLARE_METATYPE(Command)

// Hostile traffic on the link: floods from a foreign address and oversized
// datagrams ahead of a device's reply, and a device that answers twice.
class TestFlood : public CommandTest
{
    Q_OBJECT

    QByteArray block; // the device's own configuration block

    // Reads the configuration and cancels the dialog. Returns the station
    // name the dialog showed, or a null string when it did not open.
    QString readConfiguration(qint64 *elapsedMs = nullptr)
    {
        script = std::make_unique<ModalScript>();
        auto shown = std::make_shared<QString>();
        script->password("tolm");
        script->on<Config>([shown](Config *dialog) {
            *shown = dialog->lineEditN_Name->text();
            if (shown->isNull())
                *shown = "";
            dialog->pushButtonCancel->click();
        });
        QElapsedTimer timer;
        timer.start();
        window->Configure();
        if (elapsedMs)
            *elapsedMs = timer.elapsed();
        return *shown;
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

    // The device itself sends the flood right before its reply. The waits
    // end at the first datagram and the socket's buffer overflows, so the
    // reply may be taken or missed; a foreign or oversized datagram is never
    // taken, and once the flood is over the link works again.
    void floodAheadOfTheReply_data()
    {
        QTest::addColumn<SimRule>("rule");
        const auto read = [] { return SimRule::on(SimRequest::ReadConfig); };
        QTest::newRow("foreign replies") << read().foreignFirst(intruder(), kFlood);
        QTest::newRow("foreign refusals")
            << read().foreignFirst(simReply(simBytes({1, 0, 1, 4})), kFlood);
        QTest::newRow("oversized") << read().oversizedFirst(3000, kFlood);
        QTest::newRow("both")
            << read().oversizedFirst(3000, kFlood).foreignFirst(intruder(), kFlood);
    }

    void floodAheadOfTheReply()
    {
        QFETCH(SimRule, rule);
        device()->addRule(rule);
        qint64 elapsed = 0;
        const QString shown = readConfiguration(&elapsed);
        if (shown.isNull()) {
            QCOMPARE(errorText(*window), kNoReply);
            QCOMPARE(errorColour(*window), QColor(100, 10, 10));
        } else {
            QCOMPARE(shown, QString("Genuine"));
            QVERIFY(window->errDlg->isHidden());
        }
        QVERIFY2(elapsed < kReadWaits + kMargin, qPrintable(QString::number(elapsed)));

        // The device handles the marker once its flood is sent.
        settledRecords(*net, *window, device()->address());
        QCOMPARE(window->udpSock->state(), QAbstractSocket::BoundState);
        // Its leftovers may fill the socket so that the device's next answer
        // is dropped; the read that misses it empties the queue, and the one
        // after gets the block.
        if (!succeeds(Command::ReadConfig)) {
            QCOMPARE(errorText(*window), kNoReply);
            QVERIFY(succeeds(Command::ReadConfig));
        }
    }

    // The configurator's socket is full of hostile datagrams when it asks,
    // and the device answers a little later: the queue is read empty, the
    // first read finds nothing, and the retry takes the reply.
    void floodQueuedBeforeTheRequest()
    {
        QUdpSocket foreign;
        QVERIFY(foreign.bind(SimNetwork::foreignAddress(), 0));
        // From the device's address, but not its port: the sender check
        // looks at the address only.
        QUdpSocket fromDevice;
        QVERIFY(fromDevice.bind(device()->address(), 0));
        const QByteArray oversized = simReply(simBytes({1, 0, 2}) + block).leftJustified(3000, 'x');
        const QHostAddress to(QHostAddress::LocalHost);
        const quint16 port = window->udpSock->localPort();
        for (int i = 0; i < kFlood; ++i) {
            foreign.writeDatagram(intruder(), to, port);
            fromDevice.writeDatagram(oversized, to, port);
        }
        QVERIFY(window->udpSock->hasPendingDatagrams());
        device()->addRule(SimRule::on(SimRequest::ReadConfig).delay(200));

        qint64 elapsed = 0;
        QCOMPARE(readConfiguration(&elapsed), QString("Genuine"));
        QVERIFY(window->errDlg->isHidden());
        QVERIFY2(elapsed < kReadWaits + kMargin, qPrintable(QString::number(elapsed)));
        QVERIFY(!window->udpSock->hasPendingDatagrams());
        QVERIFY(succeeds(Command::ReadConfig));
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

    // The monitor read asks many things in a row, so each copy left queued
    // is taken as the answer to the next request: the status copy answers
    // record 0, which is then shown twice, and one record is never asked.
    // The copies still queued at the end answer the next exchanges, which
    // queue their own answers behind them: the link stays behind until a
    // scan makes a new socket.
    void monitorOfADeviceAnsweringTwice()
    {
        for (int i = 0; i < 4; ++i)
            device()->addLog(0, simLogRecord(QDateTime(QDate(2024, 5, 1), QTime(10, 0, i)),
                                             QString("entry %1").arg(i)));
        const auto readMonitor = [this] {
            window->errDlg->hide();
            window->monitorDlg->hide();
            script = std::make_unique<ModalScript>();
            script->password("tolm");
            window->ShowMonitor();
            QStringList shown;
            for (int row = 0; row < 4; ++row) {
                const QTableWidgetItem *item = window->monitorDlg->tableUL->item(row, 1);
                shown << (item ? item->text() : QString());
            }
            return window->errDlg->isHidden() ? shown : QStringList{errorText(*window)};
        };
        const QStringList all = {"entry 0", "entry 1", "entry 2", "entry 3"};

        device()->addRule(SimRule().always().duplicate());
        QCOMPARE(readMonitor(), QStringList({"entry 0", "entry 0", "entry 1", QString()}));
        device()->clearRules();
        const QStringList next = readMonitor();
        QEXPECT_FAIL("", "queued copies answer later requests until the socket is replaced",
                     Continue);
        QCOMPARE(next, all);

        window->Scan();
        QCOMPARE(window->MainTable->item(0, 3)->text(), device()->address().toString());
        QCOMPARE(readMonitor(), all);
    }
};

TOLM_TEST_CLASS(TestFlood)
#include "tst_flood.moc"
