/*
 * Simulates one device on a shared SimNetwork. It binds a UDP socket at its own address and logs
 * each request with the network. It answers from its SimDeviceState through simAnswer unless a
 * SimRule matches the request; the rule can drop the answer, delay it, hold it through a stall,
 * pause between its datagrams, or keep a copy back until later requests arrive. The setters and
 * the answer path reach the state and the rule list only under m_mutex. bind must come before any
 * traffic, and release ends it.
 */
#include "simdevice.h"

#include "simarrival.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "simresponder.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <utility>

namespace {

// Marks the network as sending while it lives.
class Sending
{
public:
    // The counter rises for the lifetime of this guard and falls when it goes out of scope, even
    // on early return.
    explicit Sending(std::atomic<int> &count) : m_count(count) { ++m_count; }
    ~Sending() { --m_count; }
    Sending(const Sending &) = delete;
    Sending &operator=(const Sending &) = delete;

private:
    std::atomic<int> &m_count;
};

} // namespace

SimDevice::SimDevice(SimNetwork *network, const QHostAddress &address, int number)
    : m_network(network),
      m_address(address),
      m_state(SimDeviceState::initial(address, number))
{
}

SimDevice::~SimDevice() = default;

SimDeviceState SimDevice::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

// The change runs while m_mutex is held, so the callback must not call methods of this device that
// lock it again.
void SimDevice::update(const std::function<void(SimDeviceState &)> &change)
{
    QMutexLocker lock(&m_mutex);
    change(m_state);
}

void SimDevice::setName(const QString &name)
{
    // The name is cut to 15 characters before it is converted to Latin-1.
    update([&](SimDeviceState &s) { s.name = name.left(15).toLatin1(); });
}

void SimDevice::setSerial(const QByteArray &serial)
{
    update([&](SimDeviceState &s) { s.serial = simFitted(serial, 6); });
}

void SimDevice::setPowerFlag(quint8 flag)
{
    update([&](SimDeviceState &s) { s.powerFlag = flag; });
}

void SimDevice::setEventCount(quint16 count)
{
    update([&](SimDeviceState &s) { s.eventCount = count; });
}

void SimDevice::setPassword(const QString &password)
{
    update([&](SimDeviceState &s) { s.setPassword(password); });
}

void SimDevice::setConfigBlock(const QByteArray &block)
{
    update([&](SimDeviceState &s) { s.config = simFitted(block, kSimConfigSize); });
}

void SimDevice::setDefaultsBlock(const QByteArray &block)
{
    update([&](SimDeviceState &s) { s.defaults = simFitted(block, kSimConfigSize); });
}

void SimDevice::setClock(const QByteArray &clock)
{
    update([&](SimDeviceState &s) { s.clock = simFitted(clock, kSimClockSize); });
}

void SimDevice::setStatus(const QByteArray &status)
{
    update([&](SimDeviceState &s) { s.status = simFitted(status, kSimStatusSize); });
}

void SimDevice::setLogs(const QList<SimLogEntry> &logs)
{
    update([&](SimDeviceState &s) { s.logs = logs; });
}

void SimDevice::addLog(quint8 type, const QByteArray &record)
{
    update([&](SimDeviceState &s) { s.logs.append({type, simFitted(record, kSimLogRecordSize)}); });
}

void SimDevice::setReportedRecordCount(int count)
{
    update([&](SimDeviceState &s) { s.reportedRecordCount = count; });
}

void SimDevice::setRecordIndexByte(int value)
{
    update([&](SimDeviceState &s) { s.recordIndexByte = value; });
}

void SimDevice::setFirmwareStart(SimFirmwareStart start)
{
    update([&](SimDeviceState &s) { s.firmwareStart = start; });
}

void SimDevice::setFirmwareChunkCodes(const QList<quint8> &codes)
{
    update([&](SimDeviceState &s) { s.chunkCodes = codes; });
}

QByteArray SimDevice::firmwareData() const
{
    // Copying the chunks through state() takes the lock once and leaves the loop free of it.
    const QList<SimChunk> chunks = state().chunks;
    QByteArray data;
    // Each chunk lands at number times kSimChunkSize, so chunk 2 starts at 2 * kSimChunkSize. The
    // data grows with zeros to reach a chunk, gaps stay zero, and a repeated number overwrites the
    // earlier chunk.
    for (const SimChunk &chunk : chunks) {
        const int offset = chunk.number * kSimChunkSize;
        if (data.size() < offset + kSimChunkSize)
            data = simFitted(data, offset + kSimChunkSize);
        data.replace(offset, kSimChunkSize, chunk.data);
    }
    return data;
}

void SimDevice::addRule(const SimRule &rule)
{
    QMutexLocker lock(&m_mutex);
    m_rules.append(rule);
}

void SimDevice::clearRules()
{
    QMutexLocker lock(&m_mutex);
    m_rules.clear();
}

QList<SimRecord> SimDevice::records() const
{
    QList<SimRecord> mine;
    // Keeps only the network's records addressed to this device, in the network's order.
    for (const SimRecord &record : m_network->records()) {
        if (record.device == m_address)
            mine.append(record);
    }
    return mine;
}

bool SimDevice::bind(QObject *context, QUdpSocket *foreign)
{
    m_foreign = foreign;
    m_socket = new QUdpSocket(context);
    // Sharing the address lets other sockets on the same port bind alongside this one.
    if (!m_socket->bind(m_address, SimNetwork::kPort,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qWarning("SimDevice: cannot bind %s:%u: %s", qPrintable(m_address.toString()),
                 SimNetwork::kPort, qPrintable(m_socket->errorString()));
        return false;
    }
    // Stamping is turned on before the first read so that the first request already has an arrival
    // time.
    simStampArrivals(m_socket);
    // The connection uses the socket as its context, so it ends when release deletes the socket.
    QObject::connect(m_socket, &QUdpSocket::readyRead, m_socket, [this] { readPending(); });
    return true;
}

void SimDevice::release()
{
    // Pending delayed replies are children of the socket and go with it.
    delete m_socket;
    // The release timer was a child of the socket, so its pointer is cleared along with the
    // socket's.
    m_socket = nullptr;
    m_release = nullptr;
    m_held.clear();
    m_late.clear();
    m_foreign = nullptr;
}

void SimDevice::readPending()
{
    // Drains every queued datagram in one pass. Each arrival time is read right after its own
    // receive, so it belongs to that datagram.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        handle(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()), false,
               simArrivalMs(m_socket));
    }
}

void SimDevice::handle(const QByteArray &request, const QHostAddress &sender, quint16 port,
                       bool broadcast, qint64 arrivedMs)
{
    // The rule is taken before anything is recorded, so a lost request leaves no record and gets
    // no answer.
    const SimRequest kind = simClassify(request);
    std::optional<SimRule> rule;
    {
        QMutexLocker lock(&m_mutex);
        rule = takeRule(kind, request);
    }
    if (rule && rule->isLost())
        return;
    m_network->record({request, sender, port, m_address, broadcast, arrivedMs, kind});
    // Recording a request counts down any late copies, so each new request brings them one step
    // closer to being sent.
    sendLateCopies();

    QByteArray reply;
    {
        QMutexLocker lock(&m_mutex);
        // The answer is built under the lock from the current state; empty content means the
        // device stays silent.
        const QByteArray content = simAnswer(m_state, request);
        if (!content.isEmpty())
            reply = simReply(content);
    }
    if (!rule) {
        if (!reply.isEmpty())
            send({{reply, false}}, sender, port);
        return;
    }
    const QList<SimRule::Datagram> datagrams = rule->datagrams(reply);
    // A running stall takes precedence over a delay.
    if (const int stall = rule->stallRemainingMs(); stall > 0) {
        hold(datagrams, sender, port, stall);
        return;
    }
    if (rule->delayMs() <= 0) {
        send(datagrams, sender, port);
        return;
    }
    // The timer is a child of the socket, so release cancels a delayed reply that has not yet been
    // sent.
    auto *timer = new QTimer(m_socket);
    timer->setSingleShot(true);
    // A coarse timer may fire a twentieth of its time late.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, m_socket, [this, timer, datagrams, sender, port] {
        send(datagrams, sender, port);
        timer->deleteLater();
    });
    timer->start(rule->delayMs());
}

void SimDevice::releaseLateCopies()
{
    // Runs on the socket's thread and blocks the caller until every late copy has been sent. Qt's
    // blocking queued call needs the caller to be on another thread.
    QMetaObject::invokeMethod(m_socket, [this] { sendLateCopies(true); },
                              Qt::BlockingQueuedConnection);
}

void SimDevice::sendLateCopies(bool all)
{
    QList<Pending> due;
    for (int i = 0; i < m_late.size();) {
        // Each pending entry holds one datagram. A copy with lateBy 2 is kept after the first
        // later request and sent after the second; with all set, every copy goes at once.
        if (--m_late[i].datagrams.first().lateBy > 0 && !all) {
            ++i;
            continue;
        }
        due.append(m_late.takeAt(i));
        // lateBy is reset so that send writes the copy instead of parking it in m_late again.
        due.last().datagrams.first().lateBy = 0;
    }
    for (const Pending &copy : due)
        send(copy.datagrams, copy.to, copy.port);
}

void SimDevice::hold(const QList<SimRule::Datagram> &datagrams, const QHostAddress &to,
                     quint16 port, int remainingMs)
{
    m_held.append({datagrams, to, port});
    // A stall that is already running keeps its timer, so later held answers go out with the first
    // ones and their own remaining time is ignored.
    if (m_release)
        return;
    // One timer sends everything held, in one go, when the stall ends.
    m_release = new QTimer(m_socket);
    m_release->setSingleShot(true);
    m_release->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_release, &QTimer::timeout, m_socket, [this] {
        // m_held is emptied and m_release cleared before sending, so an answer held during this
        // batch starts a new timer.
        const QList<Pending> held = std::exchange(m_held, {});
        m_release->deleteLater();
        m_release = nullptr;
        const Sending sending(m_network->m_sending);
        for (const Pending &answer : held)
            send(answer.datagrams, answer.to, answer.port);
    });
    m_release->start(remainingMs);
}

std::optional<SimRule> SimDevice::takeRule(SimRequest kind, const QByteArray &request)
{
    // The first matching rule wins, in the order rules were added. The caller must hold m_mutex.
    for (int i = 0; i < m_rules.size(); ++i) {
        if (!m_rules[i].matches(kind, request))
            continue;
        const bool usedUp = m_rules[i].spend();
        // The copy is taken after spend, so it carries the spent count; a used-up rule is removed
        // from the list.
        const SimRule rule = m_rules[i];
        if (usedUp)
            m_rules.removeAt(i);
        return rule;
    }
    return std::nullopt;
}

void SimDevice::send(const QList<SimRule::Datagram> &datagrams, const QHostAddress &to,
                     quint16 port)
{
    const Sending sending(m_network->m_sending);
    for (int i = 0; i < datagrams.size(); ++i) {
        const SimRule::Datagram &datagram = datagrams[i];
        // The rest of the list, starting with this datagram, is sent again after the pause with
        // that pause cleared so it does not wait twice. Without a socket the pause is skipped.
        if (datagram.pauseMs > 0 && m_socket) {
            QList<SimRule::Datagram> rest = datagrams.mid(i);
            rest.first().pauseMs = 0;
            QTimer::singleShot(datagram.pauseMs, Qt::PreciseTimer, m_socket,
                               [this, rest, to, port] { send(rest, to, port); });
            return;
        }
        if (datagram.lateBy > 0) {
            // A late datagram is parked while the ones after it are still sent now.
            m_late.append({{datagram}, to, port});
            continue;
        }
        // A datagram marked fromForeign goes out through the foreign socket given to bind. If the
        // chosen socket is missing, the datagram is dropped.
        QUdpSocket *socket = datagram.fromForeign ? m_foreign : m_socket;
        if (socket)
            socket->writeDatagram(datagram.bytes, to, port);
    }
}
