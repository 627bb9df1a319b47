/*
 * Runs the simulated network in a dedicated QThread. start moves a fresh context QObject into that
 * thread and, blocking, binds the broadcast socket, the foreign socket and each device's socket
 * there as children of the context. Broadcasts that reach the wildcard socket are handed to every
 * device, and devices report what they receive through record, which appends under a mutex and
 * then calls the observer. stop releases the sockets inside the thread before ending it. Devices
 * and the observer can only be set before start, because the network's thread reads both without a
 * lock.
 */
#include "simnetwork.h"

#include "simarrival.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace {

constexpr quint32 kFirstDevice = 0x7F000002;  // 127.0.0.2
constexpr quint32 kForeign = 0x7F0000FE;      // 127.0.0.254

// Both flags together let the wildcard socket and the address-specific sockets bind the same port.
const QAbstractSocket::BindMode kShared =
    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

} // namespace

SimNetwork::SimNetwork(int deviceCount)
{
    m_thread.setObjectName(QStringLiteral("simnetwork"));
    for (int i = 0; i < deviceCount; ++i)
        addDevice();
}

SimNetwork::~SimNetwork()
{
    stop();
}

SimDevice *SimNetwork::addDevice()
{
    // The next address follows from the current count: with two devices, the new one gets
    // 127.0.0.4.
    const quint32 ip = kFirstDevice + quint32(m_devices.size());
    if (isRunning() || ip >= kForeign) {
        qWarning("SimNetwork: cannot add a device now");
        return nullptr;
    }
    // Device numbers start at 1, while indexes start at 0.
    m_devices.emplace_back(new SimDevice(this, QHostAddress(ip), int(m_devices.size()) + 1));
    return m_devices.back().get();
}

SimDevice *SimNetwork::device(int index) const
{
    return index >= 0 && index < deviceCount() ? m_devices[index].get() : nullptr;
}

int SimNetwork::deviceCount() const
{
    return int(m_devices.size());
}

QHostAddress SimNetwork::foreignAddress()
{
    return QHostAddress(kForeign);
}

bool SimNetwork::start()
{
    if (isRunning())
        return true;
    // A new context is made for each start; whether it exists is what isRunning reports.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    bool bound = false;
    // The blocking call runs bindAll in the network thread and waits for it, so the captured
    // reference to bound stays valid and start returns only after all sockets are bound.
    QMetaObject::invokeMethod(m_context, [this, &bound] { bound = bindAll(); },
                              Qt::BlockingQueuedConnection);
    // A partial bind is undone by stop, which deletes whatever sockets were already created.
    if (!bound)
        stop();
    return bound;
}

void SimNetwork::stop()
{
    if (!isRunning())
        return;
    // Sockets and their timers go in the thread that uses them.
    QMetaObject::invokeMethod(m_context, [this] { releaseAll(); }, Qt::BlockingQueuedConnection);
    // The context is deleted only after the thread has finished.
    m_thread.quit();
    m_thread.wait();
    delete m_context;
    m_context = nullptr;
}

bool SimNetwork::bindAll()
{
    // Parented to the context, so releaseAll deletes it along with the others.
    m_broadcast = new QUdpSocket(m_context);
    if (!m_broadcast->bind(QHostAddress::AnyIPv4, kPort, kShared)) {
        qWarning("SimNetwork: cannot bind 0.0.0.0:%u: %s", kPort,
                 qPrintable(m_broadcast->errorString()));
        return false;
    }
    simStampArrivals(m_broadcast);
    // Using the socket as the context object makes the handler run in the network thread.
    QObject::connect(m_broadcast, &QUdpSocket::readyRead, m_broadcast, [this] { readBroadcasts(); });

    m_foreign = new QUdpSocket(m_context);
    if (!m_foreign->bind(foreignAddress(), kPort, kShared)) {
        qWarning("SimNetwork: cannot bind the foreign address: %s",
                 qPrintable(m_foreign->errorString()));
        return false;
    }
    // Whatever reaches the foreign address is dropped.
    QObject::connect(m_foreign, &QUdpSocket::readyRead, m_foreign, [this] {
        // Reads and discards every waiting datagram, so nothing piles up in the socket.
        while (m_foreign->hasPendingDatagrams())
            m_foreign->receiveDatagram();
    });

    for (const auto &device : m_devices) {
        // The first device that fails stops the loop; start then calls stop to clean up.
        if (!device->bind(m_context, m_foreign))
            return false;
    }
    return true;
}

void SimNetwork::releaseAll()
{
    for (const auto &device : m_devices)
        device->release();
    // Devices release first; then every socket and timer owned by the context is deleted, and the
    // pointers are cleared so a later start begins from nothing.
    qDeleteAll(m_context->children());
    m_broadcast = nullptr;
    m_foreign = nullptr;
}

void SimNetwork::readBroadcasts()
{
    const QHostAddress broadcast(QHostAddress::Broadcast);
    while (m_broadcast->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_broadcast->receiveDatagram();
        // The wildcard socket also gets unicasts to addresses that no device
        // holds; those reach nobody.
        if (!datagram.isValid())
            break;
        // The arrival time is taken right after the datagram is read.
        const qint64 arrived = simArrivalMs(m_broadcast);
        const QHostAddress destination = datagram.destinationAddress();
        // A null destination counts as a broadcast; a unicast to any other address is skipped.
        if (!destination.isNull() && destination != broadcast)
            continue;
        // Every device gets the same datagram marked as a broadcast, so one broadcast produces one
        // record per device.
        for (const auto &device : m_devices)
            device->handle(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()),
                           true, arrived);
    }
}

void SimNetwork::record(const SimRecord &record)
{
    {
        // The lock is released before the observer runs, so an observer that calls records() does
        // not block on this non-recursive mutex.
        QMutexLocker lock(&m_recordsMutex);
        m_records.append(record);
    }
    if (m_observer)
        m_observer(record);
}

QList<SimRecord> SimNetwork::records() const
{
    QMutexLocker lock(&m_recordsMutex);
    return m_records;
}

void SimNetwork::clearRecords()
{
    QMutexLocker lock(&m_recordsMutex);
    m_records.clear();
}

bool SimNetwork::waitForRecords(int count, int timeoutMs) const
{
    // Polls records() while processing the caller's events, and returns false if the count is not
    // reached before the timeout.
    return QTest::qWaitFor([this, count] { return records().size() >= count; }, timeoutMs);
}

void SimNetwork::setObserver(std::function<void(const SimRecord &)> observer)
{
    // Refused while running, because the network thread calls the observer without a lock.
    if (isRunning()) {
        qWarning("SimNetwork: set the observer before start()");
        return;
    }
    m_observer = std::move(observer);
}
