// The simulated device over real UDP, with a plain socket as the client: the
// other tests trust what it puts on the wire.

#include "simbytes.h"
#include "simnetwork.h"
#include "testregistry.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <memory>

namespace {

// One datagram as the client socket took it in. The sender's address and port let tests check that
// a reply came from the device's own address and from SimNetwork::kPort.
struct Received {
    QHostAddress sender;
    quint16 port = 0;
    QByteArray data;
};

// A request sent to the limited broadcast address reaches every device at once;
// broadcastDiscoveryReachesEveryDevice expects one reply and one record per device.
const QHostAddress kBroadcast(QHostAddress::Broadcast);
// The clock and status that init gives the first device, so that replies reading them back can be
// compared byte for byte.
const QByteArray kClock = simBytes({24, 5, 17, 5, 12, 30, 0});
const QByteArray kStatus = simBytes({1, 0, 1, 0, 1, 1});

QByteArray password()
{
    return simPasswordText(QStringLiteral("tolm"));  // ends in "=="
}

// The form restore-defaults sends: the text up to its first '='.
QByteArray cutPassword()
{
    // Everything from the first '=' on is dropped. The checksPassword rows expect restore-defaults
    // to accept this form and to refuse the same form one character shorter.
    return password().left(password().indexOf('='));
}

QByteArray discovery()
{
    // Its reply starts with 0x49, which is 'I'. receiveUntilMarker looks for that byte, and
    // describe shows it as "73,0,0".
    return simFrame(simBytes({0x49, 0, 0}), 959);
}

QByteArray presenceProbe()
{
    // The first device answers this probe with 1,0,2 even though the probe carries no password;
    // describe shows that reply as "device 1,0,2 /6".
    return simFrame(simBytes({1, 0, 1}), 959);
}

QByteArray logRecord(int day, const char *text)
{
    // Only the day and the text vary between records, so two records never compare equal by
    // accident.
    return simLogRecord(QDateTime(QDate(2024, 5, day), QTime(8, 0, 0)), QString::fromLatin1(text));
}

QByteArray ipBytes(const QHostAddress &address)
{
    const quint32 ip = address.toIPv4Address();
    return simBytes({int(ip >> 24), int(ip >> 16), int(ip >> 8), int(ip)});
}

// "device 1,0,2 /6": who sent it, its first three bytes and its length.
QString describe(const Received &datagram, const QHostAddress &device)
{
    // There are three sender labels: the device under test, the network's foreign address, or
    // anything else. scriptedRules' expected strings use these labels.
    QString who = QStringLiteral("other");
    if (datagram.sender == device)
        who = QStringLiteral("device");
    else if (datagram.sender == SimNetwork::foreignAddress())
        who = QStringLiteral("foreign");
    QStringList head;
    // Bytes are read as unsigned so that 0xA5 shows as 165, not -91. An empty datagram gives an
    // empty head, which is why the expected string is "device  /0" with two spaces.
    for (char byte : datagram.data.left(3))
        head.append(QString::number(static_cast<unsigned char>(byte)));
    // The two-argument arg fills %1 and %2 in one pass, and the second arg call then fills %3 with
    // the size.
    return QStringLiteral("%1 %2 /%3").arg(who, head.join(QLatin1Char(','))).arg(datagram.data.size());
}

} // namespace

class TestSimDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void broadcastDiscoveryReachesEveryDevice();
    void unicastReachesOnlyItsDevice_data();
    void unicastReachesOnlyItsDevice();
    void checksPassword_data();
    void checksPassword();
    void keepsWhatItIsSent_data();
    void keepsWhatItIsSent();
    void firmwareUpload_data();
    void firmwareUpload();
    void scriptedRules_data();
    void scriptedRules();

private:
    void send(const QHostAddress &to, const QByteArray &request);
    void drain();
    bool receive(int count);
    bool receiveUntilMarker(int count);

    // A fresh network of devices is built for each test function and destroyed in cleanup after
    // the client.
    std::unique_ptr<SimNetwork> m_network;
    std::unique_ptr<QUdpSocket> m_client;
    // Holds every datagram drained so far in the current test function, in arrival order; init
    // clears it.
    QList<Received> m_received;
};

void TestSimDevice::init()
{
    m_network = std::make_unique<SimNetwork>(3);
    SimDevice *first = m_network->device(0);
    first->setPassword(QStringLiteral("tolm"));
    first->setClock(kClock);
    first->setStatus(kStatus);
    first->setConfigBlock(QByteArray(kSimConfigSize, char(0xC0)));
    first->setDefaultsBlock(QByteArray(kSimConfigSize, char(0xDE)));
    first->addLog(0, logRecord(1, "Power failure"));
    first->addLog(2, logRecord(2, "Bad password"));
    // If the network fails to start, the QVERIFY here aborts the test function before the client
    // socket exists.
    QVERIFY(m_network->start());

    m_client = std::make_unique<QUdpSocket>();
    // Port 0 lets the system pick a free port. Discovery records are later compared against
    // localPort().
    QVERIFY(m_client->bind(QHostAddress::AnyIPv4, 0));
    m_received.clear();
}

void TestSimDevice::cleanup()
{
    // The client is closed first and the network torn down after it.
    m_client.reset();
    m_network.reset();
}

void TestSimDevice::send(const QHostAddress &to, const QByteArray &request)
{
    // A write counts only if every byte went out. On failure, QCOMPARE returns from this helper
    // only, so the calling test continues and fails on its next wait.
    QCOMPARE(m_client->writeDatagram(request, to, SimNetwork::kPort), qint64(request.size()));
}

void TestSimDevice::drain()
{
    // Moves every pending datagram into m_received, keeping the order in which they were read.
    while (m_client->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_client->receiveDatagram();
        m_received.append({datagram.senderAddress(), quint16(datagram.senderPort()), datagram.data()});
    }
}

// Waits until `count` datagrams have come in all.
bool TestSimDevice::receive(int count)
{
    // qWaitFor runs the event loop between polls and gives up after 5000 ms. The count is a lower
    // bound, so callers check the exact size themselves afterwards.
    return QTest::qWaitFor(
        [&] {
            drain();
            return m_received.size() >= count;
        },
        5000);
}

// Waits for `count` datagrams, one of them a discovery reply: the marker sent
// last, behind which nothing that the device sends earlier can arrive.
bool TestSimDevice::receiveUntilMarker(int count)
{
    return QTest::qWaitFor(
        [&] {
            drain();
            // Only the discovery reply starts with 'I'; probe replies start with 1. Waiting on the
            // count alone could stop before the marker and miss a delayed reply, so both
            // conditions must hold.
            const bool marked = std::any_of(m_received.cbegin(), m_received.cend(),
                                            [](const Received &r) { return r.data.startsWith('I'); });
            return marked && m_received.size() >= count;
        },
        5000);
}

void TestSimDevice::broadcastDiscoveryReachesEveryDevice()
{
    // The three field sets cover a name of exactly 15 characters, the largest event count and a
    // non-ASCII name.
    struct Fields {
        QString name;
        QByteArray serial;
        quint8 power;
        quint16 events;
    };
    const Fields fields[] = {
        {QStringLiteral("Server room"), simBytes({0x00, 0x1A, 0xB0, 0x05, 0xFF, 0x10}), 0, 258},
        {QStringLiteral("ABCDEFGHIJKLMNO"), simBytes({1, 2, 3, 4, 5, 6}), 2, 0xFFFF},
        {QStringLiteral("Caf\u00e9"), simBytes({0xFF, 0, 0, 0, 0, 0}), 1, 7},
    };
    for (int i = 0; i < 3; ++i) {
        SimDevice *device = m_network->device(i);
        device->setName(fields[i].name);
        device->setSerial(fields[i].serial);
        device->setPowerFlag(fields[i].power);
        device->setEventCount(fields[i].events);
    }

    send(kBroadcast, discovery());
    QVERIFY(receive(3));

    QCOMPARE(m_received.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QHostAddress address = m_network->device(i)->address();
        const auto reply = std::find_if(m_received.cbegin(), m_received.cend(),
                                        [&](const Received &r) { return r.sender == address; });
        QVERIFY2(reply != m_received.cend(), qPrintable(address.toString()));
        QCOMPARE(reply->port, SimNetwork::kPort);
        const QByteArray &data = reply->data;
        // The reply is 64 bytes followed by a trailer that must be all zeros.
        QCOMPARE(data.size(), 64 + kSimTrailer);
        QCOMPARE(data.left(3), simBytes({0x49, 0, 0}));
        QCOMPARE(data.mid(3, 4), ipBytes(address));
        QCOMPARE(data.mid(7, 6), fields[i].serial);
        // The name is converted to Latin-1 before fitting, so "Café" takes four bytes and é is
        // 0xE9.
        QCOMPARE(data.mid(13, 15), simFitted(fields[i].name.toLatin1(), 15));
        QCOMPARE(quint8(data.at(28)), fields[i].power);
        // The event count is big-endian: 258 arrives as 1, 2, since 1*256 + 2 = 258.
        QCOMPARE(quint8(data.at(29)) * 256 + quint8(data.at(30)), int(fields[i].events));
        QCOMPARE(data.right(kSimTrailer), QByteArray(kSimTrailer, '\0'));
    }

    // The test expects one record per device, in device index order, each marked as a broadcast.
    const QList<SimRecord> records = m_network->records();
    QCOMPARE(records.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(records[i].device, m_network->device(i)->address());
        QVERIFY(records[i].broadcast);
        QCOMPARE(records[i].request, SimRequest::Discovery);
        QCOMPARE(records[i].senderPort, m_client->localPort());
        QCOMPARE(records[i].data, discovery());
    }
}

void TestSimDevice::unicastReachesOnlyItsDevice_data()
{
    QTest::addColumn<QHostAddress>("to");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("discovery to the second device")
        << QHostAddress(QStringLiteral("127.0.0.3")) << discovery() << QByteArray();
    QTest::newRow("presence probe to the third device")
        << QHostAddress(QStringLiteral("127.0.0.4")) << presenceProbe()
        << simReply(simBytes({1, 0, 2}));
    QTest::newRow("an address no device holds")
        << QHostAddress(QStringLiteral("127.0.0.9")) << presenceProbe() << QByteArray();
}

void TestSimDevice::unicastReachesOnlyItsDevice()
{
    QFETCH(QHostAddress, to);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    int addressed = -1;
    for (int i = 0; i < m_network->deviceCount(); ++i) {
        if (m_network->device(i)->address() == to)
            addressed = i;
    }

    send(to, request);
    if (addressed >= 0) {
        QVERIFY(receive(1));
        QCOMPARE(m_received[0].sender, to);
        QCOMPARE(m_received[0].port, SimNetwork::kPort);
        // The discovery row gives an empty reply, so for that row only the sender and port are
        // checked.
        if (!reply.isEmpty())
            QCOMPARE(m_received[0].data, reply);
    }
    // A broadcast behind it: once every device has it, any other device
    // that took the request would have recorded it before.
    send(kBroadcast, discovery());
    // For example, a probe to the third device gives 1 + 3 = 4 records, and an unknown address
    // gives 0 + 3 = 3.
    const int expected = (addressed >= 0 ? 1 : 0) + m_network->deviceCount();
    QVERIFY(m_network->waitForRecords(expected));

    const QList<SimRecord> records = m_network->records();
    QCOMPARE(records.size(), expected);
    if (addressed >= 0) {
        QCOMPARE(records[0].device, to);
        QVERIFY(!records[0].broadcast);
        QCOMPARE(records[0].data, request);
    }
    // The last deviceCount records must all be broadcasts, so no stray unicast record sits among
    // them.
    for (int i = expected - m_network->deviceCount(); i < expected; ++i)
        QVERIFY(records[i].broadcast);
}

void TestSimDevice::checksPassword_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    // The rows vary the password layout: whole, padded to 30 bytes, cut at '=', one character
    // short, or followed by extra bytes. A refusal echoes the request's three bytes followed by 4.
    QTest::newRow("read clock, whole text")
        << simFrame(simBytes({1, 0, 6}) + password(), 962) << simBytes({1, 0, 2}) + kClock;
    QTest::newRow("read clock, another password")
        << simFrame(simBytes({1, 0, 6}) + simPasswordText(QStringLiteral("tolM")), 962)
        << simBytes({1, 0, 6, 4});
    QTest::newRow("set clock, 30-byte field")
        << simFrame(simBytes({1, 0, 7}) + simFitted(password(), 30) + kClock, 962)
        << simBytes({1, 0, 2});
    QTest::newRow("defaults, text cut at its '='")
        << simFrame(simBytes({1, 0, 8}) + cutPassword(), 959) << simBytes({1, 0, 2});
    QTest::newRow("defaults, text one character short")
        << simFrame(simBytes({1, 0, 8}) + cutPassword().chopped(1), 959)
        << simBytes({1, 0, 8, 4});
    // A monitor status request without a password is refused, while the presence probe in the last
    // row is answered.
    QTest::newRow("monitor status, no password")
        << simFrame(simBytes({5, 1, 1}), 80) << simBytes({5, 1, 1, 4});
    QTest::newRow("firmware start, text with more behind it")
        << simFrame(simBytes({6, 0, 1}) + password() + "AAAA", 959) << simBytes({6, 0, 1, 4});
    QTest::newRow("presence probe, no password") << presenceProbe() << simBytes({1, 0, 2});
}

void TestSimDevice::checksPassword()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);

    send(m_network->device(0)->address(), request);
    QVERIFY(receive(1));
    // Rows hold only the reply body; simReply builds the full datagram expected on the wire.
    QCOMPARE(m_received[0].data, simReply(reply));
}

void TestSimDevice::keepsWhatItIsSent_data()
{
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QList<QByteArray>>("replies");

    // A written block carries the device's new password at 537.
    const QByteArray newPassword = simPasswordText(QStringLiteral("new"));
    // The block is filled with 0x5A so that, on read-back, its bytes stand apart from the 0xC0
    // configuration filler.
    QByteArray block(kSimConfigWrittenSize, char(0x5A));
    block.replace(kSimConfigPasswordOffset, kSimConfigPasswordWidth,
                  simFitted(newPassword, kSimConfigPasswordWidth));
    // After the write, the new password reads the block back, followed by 1024 - 617 = 407 bytes
    // of init's 0xC0 block. The old password is then refused.
    QTest::newRow("written block read back, under its password")
        << QList<QByteArray>{simFrame(simBytes({1, 0, 9}) + simFitted(password(), 30) + block, 659),
                             simFrame(simBytes({1, 0, 1}) + newPassword, 962),
                             simFrame(simBytes({1, 0, 1}) + password(), 962)}
        << QList<QByteArray>{simBytes({1, 0, 2}),
                             simBytes({1, 0, 2}) + block + QByteArray(1024 - 617, char(0xC0)),
                             simBytes({1, 0, 1, 4})};

    const QByteArray clock = simBytes({25, 12, 31, 3, 23, 59, 58});
    QTest::newRow("clock set then read")
        << QList<QByteArray>{simFrame(simBytes({1, 0, 7}) + simFitted(password(), 30) + clock, 962),
                             simFrame(simBytes({1, 0, 6}) + password(), 962)}
        << QList<QByteArray>{simBytes({1, 0, 2}), simBytes({1, 0, 2}) + clock};

    QTest::newRow("defaults loaded then read")
        << QList<QByteArray>{simFrame(simBytes({1, 0, 8}) + cutPassword(), 959),
                             simFrame(simBytes({1, 0, 1}) + password(), 962)}
        << QList<QByteArray>{simBytes({1, 0, 2}),
                             simBytes({1, 0, 2}) + QByteArray(kSimConfigSize, char(0xDE))};

    // Asked for record 1, the reply carries 2 and the record init stored at 2. Asked for 7, past
    // both records, the reply carries 0 and a zeroed record.
    QTest::newRow("monitor status and records")
        << QList<QByteArray>{simFrame(simBytes({5, 1, 1}) + password(), 80),
                             simFrame(simBytes({5, 0, 1, 1}), 80),
                             simFrame(simBytes({5, 0, 1, 7}), 80)}
        << QList<QByteArray>{simBytes({5, 1, 1, 2, 2}) + kStatus,
                             simBytes({5, 0, 1, 1, 2}) + logRecord(2, "Bad password"),
                             simBytes({5, 0, 1, 7, 0}) + QByteArray(kSimLogRecordSize, '\0')};
}

void TestSimDevice::keepsWhatItIsSent()
{
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QList<QByteArray>, replies);

    // Each reply is awaited before the next send, so m_received[i] always pairs with requests[i].
    for (int i = 0; i < requests.size(); ++i) {
        send(m_network->device(0)->address(), requests[i]);
        QVERIFY(receive(i + 1));
        QCOMPARE(m_received[i].data, simReply(replies[i]));
    }
}

void TestSimDevice::firmwareUpload_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("startReply");
    QTest::addColumn<QList<int>>("codes");

    const int accept = int(SimFirmwareStart::Accept);
    // The codes column also sets how many chunks are sent: two here, with the last one answered
    // 0x49.
    QTest::newRow("complete once the announced length is in")
        << accept << QList<int>{} << 2000 << simBytes({6, 0, 2}) << QList<int>{5, 0x49};
    // With 100000 bytes announced, three chunks never complete the upload; the third chunk gets
    // the script's last code again.
    QTest::newRow("scripted codes, the last one repeats")
        << accept << QList<int>{5, 0x62} << 100000 << simBytes({6, 0, 2})
        << QList<int>{5, 0x62, 0x62};
    QTest::newRow("file refused") << int(SimFirmwareStart::Refuse) << QList<int>{} << 2000
                                  << simBytes({6, 0, 3, 0x76}) << QList<int>{};
    QTest::newRow("wrong password") << int(SimFirmwareStart::WrongPassword) << QList<int>{}
                                    << 2000 << simBytes({6, 0, 1, 4}) << QList<int>{};
}

void TestSimDevice::firmwareUpload()
{
    QFETCH(int, start);
    QFETCH(QList<int>, script);
    QFETCH(int, length);
    QFETCH(QByteArray, startReply);
    QFETCH(QList<int>, codes);
    SimDevice *device = m_network->device(0);
    device->setFirmwareStart(SimFirmwareStart(start));
    QList<quint8> chunkCodes;
    for (int code : script)
        chunkCodes.append(quint8(code));
    device->setFirmwareChunkCodes(chunkCodes);

    // The announced length is stored big-endian after four header bytes. For example, 2000 is
    // 0x7D0 and is sent as 0, 0, 7, 208.
    const QByteArray header = simBytes({0x2A, 1, 2, 3, length >> 24, length >> 16, length >> 8, length});
    send(device->address(), simFrame(simBytes({6, 0, 1}) + simFitted(password(), 30) + header, 959));
    QVERIFY(receive(1));
    QCOMPARE(m_received[0].data, simReply(startReply));

    QByteArray sent;
    for (int k = 0; k < codes.size(); ++k) {
        // Each chunk is filled with its own byte k+1, so firmwareData shows both the order and the
        // count of the chunks taken.
        const QByteArray data(kSimChunkSize, char(k + 1));
        sent += data;
        // The chunk index k and 0x17 come back in the reply, just ahead of the chunk's code.
        send(device->address(), simFrame(simBytes({6, 0, 1, k, 0x17}) + data, 1029));
        QVERIFY(receive(k + 2));
        QCOMPARE(m_received[k + 1].data, simReply(simBytes({6, 0, 2, k, 0x17, codes[k]})));
    }
    // The refused and wrong-password rows send no chunks, so the device is expected to hold empty
    // firmware data.
    QCOMPARE(device->firmwareData(), sent);
}

void TestSimDevice::scriptedRules_data()
{
    QTest::addColumn<SimRule>("rule");
    QTest::addColumn<int>("probes");
    QTest::addColumn<QStringList>("expected");

    // Presence probes go to the first device, then a discovery as marker.
    const QString probe = QStringLiteral("device 1,0,2 /6");
    // Sixty-seven is the 64-byte discovery reply plus the trailer, so these strings assume a
    // three-byte trailer.
    const QString marker = QStringLiteral("device 73,0,0 /67");
    const QString foreign = QStringLiteral("foreign 1,0,1 /7");
    const QByteArray wrongPassword = simReply(simBytes({1, 0, 1, 4}));

    // A rule keyed on a different request leaves the probe's normal reply untouched.
    QTest::newRow("rule for another request")
        << SimRule::on(SimRequest::ReadClock).silent() << 1 << QStringList{probe, marker};
    QTest::newRow("silent, matched by prefix")
        << SimRule::on(simBytes({1, 0, 1})).silent() << 1 << QStringList{marker};
    // The 500 ms delay makes the probe reply arrive behind the marker, not ahead of it.
    QTest::newRow("delayed")
        << SimRule::on(SimRequest::PresenceProbe).delay(500) << 1 << QStringList{marker, probe};
    QTest::newRow("duplicated")
        << SimRule::on(SimRequest::PresenceProbe).duplicate() << 1
        << QStringList{probe, probe, marker};
    QTest::newRow("foreign sender first")
        << SimRule::on(SimRequest::PresenceProbe).foreignFirst(wrongPassword) << 1
        << QStringList{foreign, probe, marker};
    QTest::newRow("oversized first")
        << SimRule::on(SimRequest::PresenceProbe).oversizedFirst() << 1
        << QStringList{QStringLiteral("device 1,0,2 /3000"), probe, marker};
    QTest::newRow("junk first")
        << SimRule::on(SimRequest::PresenceProbe).junkFirst() << 1
        << QStringList{QStringLiteral("device 165,165,165 /12"), probe, marker};
    QTest::newRow("raw reply, sent as given")
        << SimRule::on(SimRequest::PresenceProbe).reply(simBytes({1, 0})) << 1
        << QStringList{QStringLiteral("device 1,0 /2"), marker};
    QTest::newRow("zero-length reply")
        << SimRule::on(SimRequest::PresenceProbe).reply(QByteArray()) << 1
        << QStringList{QStringLiteral("device  /0"), marker};
    // A rule applies once by default, so the second of two probes is answered normally.
    QTest::newRow("one request by default")
        << SimRule::on(SimRequest::PresenceProbe).silent() << 2 << QStringList{probe, marker};
    // times(2) silences the first two of three probes, and only the third is answered.
    QTest::newRow("times")
        << SimRule::on(SimRequest::PresenceProbe).silent().times(2) << 3
        << QStringList{probe, marker};
    QTest::newRow("always")
        << SimRule::on(SimRequest::PresenceProbe).silent().always() << 3 << QStringList{marker};
    // The lost probe never reaches the device; the second probe is answered and recorded.
    QTest::newRow("lost on the way")
        << SimRule::on(SimRequest::PresenceProbe).lost() << 2 << QStringList{probe, marker};
    // Stall holds every answer until the period ends, so both probe replies come after the marker.
    QTest::newRow("stall: every answer at its end")
        << SimRule::on(SimRequest::PresenceProbe).stall(500).always() << 2
        << QStringList{marker, probe, probe};
    QTest::newRow("combined: delay, foreign first, duplicate")
        << SimRule::on(SimRequest::PresenceProbe).delay(500).foreignFirst(wrongPassword).duplicate()
        << 1 << QStringList{marker, foreign, probe, probe};
}

void TestSimDevice::scriptedRules()
{
    QFETCH(SimRule, rule);
    QFETCH(int, probes);
    QFETCH(QStringList, expected);
    SimDevice *device = m_network->device(0);
    device->addRule(rule);

    for (int i = 0; i < probes; ++i)
        send(device->address(), presenceProbe());
    send(device->address(), discovery());
    // The marker is sent last, so waiting for it together with the expected count catches delayed
    // and duplicated replies.
    QVERIFY(receiveUntilMarker(int(expected.size())));

    QStringList got;
    for (const Received &datagram : m_received)
        got.append(describe(datagram, device->address()));
    QCOMPARE(got, expected);
    // A lost request never reached the device.
    QCOMPARE(device->records().size(), probes + 1 - (rule.isLost() ? 1 : 0));
}

TOLM_TEST_CLASS(TestSimDevice)

#include "tst_simdevice.moc"
