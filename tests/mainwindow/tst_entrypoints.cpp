#include "commandsupport.h"
#include "mainwindowprobe.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "testregistry.h"

#include <QProcess>
#include <QTest>

using namespace cmdtest;

namespace {

QList<SimRecord> ofRequest(const QList<SimRecord> &records, SimRequest request)
{
    QList<SimRecord> found;
    for (const SimRecord &record : records) {
        if (record.request == request)
            found << record;
    }
    return found;
}

} // namespace

// The login request, the connect and the row-address slots: no button
// reaches them, but they are part of the window's interface.
class TestEntryPoints : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimNetwork> net;
    std::unique_ptr<MainWindowProbe> window;

    QList<QPushButton *> connectButtons() const
    {
        return {window->pushButtonMW3, window->pushButtonMW4, window->pushButtonMW8,
                window->pushButtonMW7, window->pushButtonMW2};
    }

    QList<SimRecord> settled(const SimDevice *device)
    {
        return settledRecords(*net, *window, device->address());
    }

private slots:
    void init()
    {
        net = std::make_unique<SimNetwork>(2);
        QVERIFY(net->start());
        window = std::make_unique<MainWindowProbe>();
    }

    void cleanup()
    {
        window.reset();
        net.reset();
    }

    void loginRequestAndItsIdleTimer_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("device answers") << true;
        QTest::newRow("device silent") << false;
    }

    void loginRequestAndItsIdleTimer()
    {
        QFETCH(bool, answers);
        SimDevice *device = net->device(1);
        if (!answers)
            device->addRule(SimRule::on(SimRequest::PresenceProbe).silent());
        window->curIPnum = device->address().toIPv4Address();
        window->peerAddr = net->device(0)->address();
        window->frameLen = 80;
        window->missCount = 7;
        window->startOnlineCheck(60000);
        window->timerIds[6] = window->startSpareTimer(60000);

        window->RequestLogin();

        // 1, 0, 1 without a password, to the current device.
        const QList<SimRecord> sent = settled(device);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].data, simFrame(simBytes({1, 0, 1}), 962));
        QVERIFY(!sent[0].broadcast);
        QCOMPARE(window->peerAddr, device->address());
        QCOMPARE(window->frameLen, 959);
        QCOMPARE(window->timerIds[6], -10);
        QCOMPARE(errorText(*window), answers ? QString() : kNoReply);
        // An answer leaves the online check; the give-up stops it.
        QCOMPARE(window->pingTimer > 0, answers);
        QCOMPARE(window->missCount, qint16(answers ? 0 : 51));

        // Slot 3 ticks every 100 ms and nothing follows from it.
        const int loginTimer = window->timerIds[3];
        QVERIFY(loginTimer > 0);
        window->spareTimer = loginTimer;
        QTRY_VERIFY(window->spareFires >= 3);
        QCOMPARE(window->timerIds[3], loginTimer);
        QCOMPARE(ofRequest(settled(device), SimRequest::PresenceProbe).size(), 1);
        QVERIFY(!window->findChild<QDialog *>("mse", Qt::FindDirectChildrenOnly));
        QCOMPARE(errorText(*window), answers ? QString() : kNoReply);
    }

    void connectProbesTheTypedAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("device answers") << "127.0.0.3" << true << true;
        QTest::newRow("device silent") << "127.0.0.3" << false << true;
        QTest::newRow("no address") << "1.2" << false << false;
    }

    void connectProbesTheTypedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answers);
        QFETCH(bool, parsed);
        SimDevice *device = net->device(1);
        if (!answers)
            device->addRule(SimRule::on(SimRequest::PresenceProbe).silent());
        window->curIPnum = 0x0A000001;
        window->show();
        QTest::keyClicks(window->lineEditMW1, typed);
        // The opposite of what the probe should leave.
        window->tableActive = answers ? 1 : 0;
        for (QPushButton *button : connectButtons())
            button->setEnabled(!answers);

        QCOMPARE(window->ConnectToIP(), parsed);

        const QList<SimRecord> probes = ofRequest(settled(device), SimRequest::PresenceProbe);
        if (!parsed) {
            QVERIFY(probes.isEmpty());
            QCOMPARE(window->curIPnum, 0x0A000001ul);
            QCOMPARE(window->tableActive, quint8(0));
            for (QPushButton *button : connectButtons())
                QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
            QVERIFY(errorText(*window).isEmpty());
            return;
        }
        QCOMPARE(probes.size(), 1);
        QCOMPARE(probes[0].data, simFrame(simBytes({1, 0, 1}), 959));
        QCOMPARE(probes[0].device, device->address());
        QVERIFY(!probes[0].broadcast);
        QCOMPARE(window->curIPnum, 0x7F000003ul);
        // A device that answers is the current one whatever row is selected.
        QCOMPARE(window->tableActive, quint8(answers ? 0 : 1));
        for (QPushButton *button : connectButtons())
            QVERIFY2(button->isEnabled() == answers, qPrintable(button->objectName()));
        QCOMPARE(errorText(*window), answers ? QString() : kNoReply);
    }

    void rowAddressBecomesTheCommandsTarget_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<quint32>("target");
        QTest::newRow("row with an address") << "127.0.0.3" << 0x7F000003u;
        QTest::newRow("empty row") << QString() << 0x7F000002u;
    }

    void rowAddressBecomesTheCommandsTarget()
    {
        QFETCH(QString, cell);
        QFETCH(quint32, target);
        // The first device is current and the table no longer follows the
        // selection, as after a presence probe the device answered.
        makeCurrent(*window, net->device(0));
        window->tableActive = 0;
        window->MainTable->setItem(4, 3, new QTableWidgetItem(cell));
        window->MainTable->setCurrentCell(4, 3);
        window->startOnlineCheck(60000);
        window->timerIds[4] = window->startSpareTimer(60000);

        window->SetIP();

        QCOMPARE(quint32(window->curIPnum), target);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(window->curIP), 4),
                 QByteArray::fromHex(QByteArray::number(target, 16)));
        QCOMPARE(window->peerAddr, net->device(0)->address());
        QVERIFY(window->pushButtonMW2->isEnabled());
        QCOMPARE(window->timerIds[4], -10);
        QVERIFY(window->pingTimer > 0);
        QVERIFY(settled(net->device(0)).isEmpty());

        // The next command goes to the address SetIP took; the device has
        // recorded it once it answered.
        window->RequestLogin();
        QVERIFY(errorText(*window).isEmpty());
        const QList<SimRecord> sent = ofRequest(net->records(), SimRequest::PresenceProbe);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].device.toIPv4Address(), target);
    }
};

// The real program on the offscreen platform, in this test's namespace. A Qt
// plugin of the tests, loaded through QT_QPA_GENERIC_PLUGINS, prints the
// first window the program shows and closes it, so the program ends by its
// own way out.
class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void showsItsWindowAndQuitsWhenItIsClosed()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_PLUGIN_PATH", TOLM_TEST_PLUGINS);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "quitwhenshown");
        program.setProcessEnvironment(environment);
        program.start(TOLM_CONFIGURATOR, QStringList());
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // No time limit of its own: CTest's timeout ends a program that hangs.
        QVERIFY(program.waitForFinished(-1));

        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, errors.constData());
        QVERIFY2(program.exitCode() == 0, errors.constData());
        QCOMPARE(program.readAllStandardOutput(),
                 QByteArray("shown: Professional UPS monitor with GSM gateway, with an icon\n"));
    }
};

TOLM_TEST_CLASS(TestEntryPoints)
TOLM_TEST_CLASS(TestProgramStart)
#include "tst_entrypoints.moc"
