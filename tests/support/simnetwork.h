#ifndef SIMNETWORK_H
#define SIMNETWORK_H

#include "simdevice.h"
#include "simrecord.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QUdpSocket;

// The simulated network: devices at 127.0.0.2, 127.0.0.3, … on port 30069,
// one socket on 0.0.0.0:30069 that hands broadcasts to every device, and a
// foreign socket at 127.0.0.254:30069 that is no device. Everything runs in
// its own thread, because the configurator blocks its thread while it waits
// for a reply. Use it only inside a private network namespace.
class SimNetwork
{
public:
    static constexpr quint16 kPort = 30069;

    explicit SimNetwork(int deviceCount = 1);
    ~SimNetwork();
    SimNetwork(const SimNetwork &) = delete;
    SimNetwork &operator=(const SimNetwork &) = delete;

    // Adds a device at the next address; only before start().
    SimDevice *addDevice();
    SimDevice *device(int index) const;
    int deviceCount() const;
    static QHostAddress foreignAddress();

    // Binds every socket; returns once they are ready, false if one failed.
    bool start();
    void stop();
    bool isRunning() const { return m_context != nullptr; }

    // Every datagram the devices received, in the order they handled them.
    QList<SimRecord> records() const;
    void clearRecords();
    // Spins the caller's event loop until at least `count` records exist.
    bool waitForRecords(int count, int timeoutMs = 5000) const;
    // Called in the network's thread for every record; set before start().
    void setObserver(std::function<void(const SimRecord &)> observer);
    // True while a device is sending datagrams that go in one go (copies of
    // an answer, the answers a stall held): once it is false, all of them
    // are queued at the receiver.
    bool isSending() const { return m_sending.load() > 0; }

private:
    friend class SimDevice;

    bool bindAll();
    void releaseAll();
    void readBroadcasts();
    void record(const SimRecord &record);

    std::vector<std::unique_ptr<SimDevice>> m_devices;
    QThread m_thread;
    QObject *m_context = nullptr;  // lives in m_thread, owns the sockets
    QUdpSocket *m_broadcast = nullptr;
    QUdpSocket *m_foreign = nullptr;
    std::function<void(const SimRecord &)> m_observer;
    std::atomic<int> m_sending{0};
    mutable QMutex m_recordsMutex;
    QList<SimRecord> m_records;
};

#endif
