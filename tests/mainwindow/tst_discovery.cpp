/*
 * Runs the main window's device scan, row selection and typed-address watch against a simulated
 * network of local devices. Each test starts a SimNetwork and may give a device rules for its
 * replies. It then drives MainWindowProbe through Scan(), table selection, onlineCheckTick() or
 * typing. Finally it reads the table rows, the window's fields, the enabled state of five device
 * buttons and the requests the network recorded. Rules are added before start(), except in the
 * typed-address test, where a silent rule added between probes ends the check.
 */
#include "commandsupport.h"
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "testregistry.h"

#include <QTest>
#include <QUdpSocket>

using cmdtest::kChecking;
using cmdtest::kOffLine;
using cmdtest::kOnLine;

namespace {

// A discovery reply as a device sends it, trailing bytes included.
QByteArray discoveryReply(int lastOctet, const QByteArray &name)
{
    // Thirteen fixed bytes, including the device's last octet, then a 15-byte name, then 3 more:
    // 31 bytes, which the scan reads as a whole reply. simReply then adds the rest, bringing it to
    // the 34 bytes of the cut tests.
    QByteArray reply = simBytes({0x49, 0, 0, 127, 0, 0, lastOctet, 1, 2, 3, 4, 5, 6});
    // With truncation on, leftJustified pads a short name with zero bytes and cuts a longer one,
    // so the name field is always 15 bytes.
    reply += name.leftJustified(15, '\0', true);
    reply += simBytes({0, 0, 7});
    return simReply(reply);
}

// The four column texts of one table row; a cell with no item reads as an empty string, so an
// unfilled row is four empty strings.
QStringList row(const MainWindowProbe &window, int row)
{
    QStringList texts;
    for (int column = 0; column < 4; ++column) {
        const QTableWidgetItem *item = window.MainTable->item(row, column);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

// The five buttons that the tests expect enabled while a filled row is current and disabled
// otherwise.
QList<QPushButton *> deviceButtons(const MainWindowProbe &window)
{
    return {window.pushButtonMW8, window.pushButtonMW2, window.pushButtonMW3,
            window.pushButtonMW4, window.pushButtonMW12};
}

} // namespace

// Finding the devices, choosing one, and watching a typed address.
class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void scanListsTheDevicesInReadOrder_data()
    {
        QTest::addColumn<int>("devices");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("twenty-five") << 25;
    }

    void scanListsTheDevicesInReadOrder()
    {
        QFETCH(int, devices);
        // One simulated device per requested count; each answers the broadcast once, so the record
        // count equals the device count.
        SimNetwork net(devices);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.show();
        window.Scan();

        const QList<SimRecord> records = net.records();
        QCOMPARE(records.size(), devices);
        // The table has 20 rows. With 25 devices, the first 20 replies fill it in the order
        // recorded, and the 5 left over stay unread in the socket.
        const int listed = qMin(devices, 20);
        for (int i = 0; i < listed; ++i) {
            QCOMPARE(row(window, i)[3], records[i].device.toString());
        }
        for (int i = listed; i < 20; ++i)
            QCOMPARE(row(window, i), QStringList({"", "", "", ""}));
        QCOMPARE(window.udpSock->hasPendingDatagrams(), devices > 20);
        QVERIFY(window.errDlg->isHidden());
        // After a scan the first row is current, and its device is the destination.
        QCOMPARE(window.MainTable->currentRow(), 0);
        QCOMPARE(window.peerAddr, records[0].device);
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(button->isEnabled());
    }

    void discoveryFrameIsABroadcastOf959Bytes()
    {
        SimNetwork net(1);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.Scan();
        const SimRecord record = net.records().value(0);
        QVERIFY(record.broadcast);
        // The request is one byte, which simFrame pads to 959 bytes, the same length the window
        // keeps in frameLen.
        QCOMPARE(record.data, simFrame(simBytes({0x49}), 959));
        QCOMPARE(window.frameLen, 959);
    }

    void rowShowsTheDevicesFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("events");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("serialText");
        // Power flag 2 reads as BATTERY and 0 as POWER. The event count shows in decimal, here
        // 258. The six serial bytes become twelve uppercase hex digits, kept in rowSerial.
        QTest::newRow("fifteen characters, battery")
            << "ABCDEFGHIJKLMNO" << 2 << 258 << simBytes({0x00, 0x1A, 0xB0, 0x05, 0xFF, 0x10})
            << QStringList({"ABCDEFGHIJKLMNO", "BATTERY", "258", "127.0.0.2"}) << "001AB005FF10";
        // A name with é checks that a character above 127 survives from the device's bytes to the
        // table.
        QTest::newRow("latin-1, mains")
            << QString("Caf") + QChar(0xE9) << 0 << 0 << simBytes({1, 2, 3, 4, 5, 6})
            << QStringList({QString("Caf") + QChar(0xE9), "POWER", "0", "127.0.0.2"})
            << "010203040506";
    }

    void rowShowsTheDevicesFields()
    {
        QFETCH(QString, name);
        QFETCH(int, power);
        QFETCH(int, events);
        QFETCH(QByteArray, serial);
        QFETCH(QStringList, texts);
        QFETCH(QString, serialText);
        SimNetwork net(1);
        SimDevice *device = net.device(0);
        device->setName(name);
        device->setPowerFlag(quint8(power));
        device->setEventCount(quint16(events));
        device->setSerial(serial);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.Scan();
        QCOMPARE(row(window, 0), texts);
        QCOMPARE(window.rowSerial[0], serialText);
    }

    void repeatFilterComparesWithTheLastDatagramOnly_data()
    {
        QTest::addColumn<bool>("otherBetween");
        QTest::addColumn<int>("rows");
        QTest::newRow("twice in a row") << false << 1;
        QTest::newRow("another datagram between") << true << 2;
    }

    void repeatFilterComparesWithTheLastDatagramOnly()
    {
        QFETCH(bool, otherBetween);
        QFETCH(int, rows);
        SimNetwork net(1);
        const QByteArray reply = discoveryReply(2, "Twin");
        SimRule rule = SimRule::on(SimRequest::Discovery).junkFirst(reply).reply(reply);
        // Going by the expected rows, two equal datagrams in a row fill one row, while an
        // unrelated datagram between them lets the second copy fill a row again.
        if (otherBetween)
            rule.foreignFirst(simReply(simBytes({1, 0, 2})));
        net.device(0)->addRule(rule);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.Scan();
        QCOMPARE(row(window, 0)[0], QString("Twin"));
        QCOMPARE(row(window, 1)[0], rows == 2 ? QString("Twin") : QString());
        // The third row stays empty in both cases, so the unrelated datagram fills no row of its
        // own.
        QCOMPARE(row(window, 2)[0], QString());
    }

    void datagramThatIsNoReplyFillsNoRow()
    {
        SimNetwork net(1);
        net.device(0)->addRule(
            SimRule::on(SimRequest::Discovery).reply(simReply(simBytes({1, 0, 2, 5}))));
        QVERIFY(net.start());
        MainWindowProbe window;
        window.Scan();
        QCOMPARE(row(window, 0), QStringList({"", "", "", ""}));
        QVERIFY(window.errDlg->isHidden());
        // The datagram was still read, since lastReply holds its first byte, yet it fills no row
        // and raises no error.
        QCOMPARE(window.lastReply[0], 1);
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(!button->isEnabled());
    }

    // A discovery reply cut short is no reply: no row, no address to
    // choose. The scan reads its first 31 bytes; the device adds three more,
    // but a reply without them is whole.
    void cutReplyFillsNoRow_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("shown");
        const QStringList empty = {"", "", "", ""};
        for (int length : {3, 10, 30})
            QTest::addRow("%d bytes", length) << length << empty;
        const QStringList whole = {"Cut", "POWER", "7", "127.0.0.2"};
        QTest::newRow("31 bytes, all that is read") << 31 << whole;
        QTest::newRow("34 bytes, with the trailer") << 34 << whole;
    }

    void cutReplyFillsNoRow()
    {
        QFETCH(int, length);
        QFETCH(QStringList, shown);
        SimNetwork net(1);
        net.device(0)->addRule(
            SimRule::on(SimRequest::Discovery).reply(discoveryReply(2, "Cut").left(length)));
        QVERIFY(net.start());
        MainWindowProbe window;
        window.Scan();
        QCOMPARE(row(window, 0), shown);
        // The buttons are enabled from 31 bytes on, the length the scan reads, with or without the
        // 3 bytes that follow.
        for (QPushButton *button : deviceButtons(window))
            QCOMPARE(button->isEnabled(), length >= 31);
    }

    // The online check reads the first three bytes of the probe's answer.
    void probeAnswerCountsWithItsFirstThreeBytes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        // Two bytes leave the device off-line; three or more count as an answer and keep the
        // check's timer running.
        QTest::newRow("2 bytes") << 2 << kOffLine;
        QTest::newRow("3 bytes") << 3 << kOnLine;
        QTest::newRow("31 bytes") << 31 << kOnLine;
        QTest::newRow("34 bytes") << 34 << kOnLine;
    }

    void probeAnswerCountsWithItsFirstThreeBytes()
    {
        QFETCH(int, length);
        QFETCH(QString, shown);
        SimNetwork net(1);
        net.device(0)->addRule(
            SimRule::on(SimRequest::Discovery).reply(discoveryReply(2, "Probe").left(length)));
        QVERIFY(net.start());
        MainWindowProbe window;
        // Sets the destination directly and runs a single tick of the check, with no scan.
        window.peerAddr = net.device(0)->address();
        window.onlineCheckTick();
        QCOMPARE(window.textLabelOFF->text(), shown);
        QCOMPARE(window.pingTimer > 0, shown == kOnLine);
    }

    void noDeviceAnswering()
    {
        SimNetwork net(1);
        net.device(0)->addRule(SimRule::on(SimRequest::Discovery).silent().always());
        QVERIFY(net.start());
        MainWindowProbe window;
        window.show();
        // A check is running before the scan, so the test can see the failed scan stop it:
        // pingTimer goes back to -10.
        window.startOnlineCheck(60000);
        window.Scan();
        QVERIFY(window.errDlg->isVisible());
        QCOMPARE(window.errDlg->textLabelMeEr->text(),
                 QString("No UPS monitoring device was found.\n"
                         "Please check connection and power source."));
        QCOMPARE(window.errDlg->textLabelMeEr->palette().color(QPalette::WindowText),
                 QColor(100, 10, 10));
        // Row 0 stays current even though no row was filled.
        QCOMPARE(window.MainTable->currentRow(), 0);
        QCOMPARE(window.pingTimer, -10);
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(!button->isEnabled());
        // After the failed scan, no direct child QDialog named mse exists besides the error box.
        QVERIFY(!window.findChild<QDialog *>("mse", Qt::FindDirectChildrenOnly));
    }

    void selectingARowMakesItsDeviceCurrent()
    {
        SimNetwork net(3);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.show();
        window.Scan();
        const QString third = row(window, 2)[3];
        // Selecting any cell of row 2 makes its device the destination and sets curRow to 2.
        window.MainTable->setCurrentCell(2, 1);
        QCOMPARE(window.peerAddr, QHostAddress(third));
        QCOMPARE(window.curRow, qint16(2));
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(button->isEnabled());

        // An empty row disables the buttons but keeps the destination.
        window.MainTable->setCurrentCell(7, 0);
        QCOMPARE(window.peerAddr, QHostAddress(third));
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(!button->isEnabled());

        // The next request goes to the selected device.
        net.clearRecords();
        window.CheckDevice();
        QCOMPARE(net.records().value(0).device, QHostAddress(third));
    }

    void typedAddressIsWatched()
    {
        SimNetwork net(1);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.show();
        // Typing a whole address sets the destination at once and shows Checking, while the
        // buttons stay disabled.
        QTest::keyClicks(window.lineEditMW1, "127.0.0.2");
        QCOMPARE(window.lineEditMW1->text(), QString("127.0.0.2"));
        QCOMPARE(window.textLabelOFF->text(), kChecking);
        QCOMPARE(window.peerAddr, QHostAddress("127.0.0.2"));
        for (QPushButton *button : deviceButtons(window))
            QVERIFY(!button->isEnabled());

        // Generous waits: the probes come 1 and then 2 seconds apart.
        QVERIFY(net.waitForRecords(1, 30000));
        QTRY_COMPARE(window.textLabelOFF->text(), kOnLine);
        QVERIFY(net.waitForRecords(2, 30000));
        QList<SimRecord> records = net.records();
        // The probe is the same 959-byte frame as the scan's, sent to the typed address rather
        // than broadcast.
        QCOMPARE(records[0].data, simFrame(simBytes({0x49}), 959));
        QVERIFY(!records[0].broadcast);
        // The second probe follows the first by about two seconds; checking for 1800 ms leaves
        // room for the rounding of timers and stamps.
        QVERIFY(records[1].timeMs - records[0].timeMs >= 1800);

        // The first unanswered probe ends the check.
        net.device(0)->addRule(SimRule::on(SimRequest::Discovery).silent().always());
        QVERIFY(net.waitForRecords(3, 30000));
        QTRY_COMPARE(window.textLabelOFF->text(), kOffLine);
        // Going off-line also stops the check's timer.
        QCOMPARE(window.pingTimer, -10);
    }

    void typedTextThatIsNoAddress()
    {
        MainWindowProbe window;
        window.show();
        // Stored before the typing, so the last check can show that text which is no address
        // leaves it unchanged.
        window.curIPnum = 0x7F000002;
        // The test expects 1.2 to count as no address: it shows off-line at once and starts no
        // check.
        window.lineEditMW1->setText("1.2");
        QCOMPARE(window.textLabelOFF->text(), kOffLine);
        QCOMPARE(window.pingTimer, -10);
        QCOMPARE(window.curIPnum, 0x7F000002ul);
    }
};

TOLM_TEST_CLASS(TestDiscovery)
#include "tst_discovery.moc"
