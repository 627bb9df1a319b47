#ifndef SIMDEVICE_H
#define SIMDEVICE_H

#include "simdevicestate.h"
#include "simrecord.h"
#include "simrule.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <functional>
#include <optional>

class QObject;
class QTimer;
class QUdpSocket;
class SimNetwork;

// One simulated device at 127.0.0.x:30069, made by SimNetwork. Its state and
// rules may be changed from any thread at any time; its socket lives in the
// network's thread.
class SimDevice
{
public:
    ~SimDevice();
    SimDevice(const SimDevice &) = delete;
    SimDevice &operator=(const SimDevice &) = delete;

    QHostAddress address() const { return m_address; }
    // A copy of everything the device knows (block, clock, new IP, chunks…).
    SimDeviceState state() const;

    void setName(const QString &name);  // Latin-1, cut to 15 characters
    void setSerial(const QByteArray &serial);
    void setPowerFlag(quint8 flag);
    void setEventCount(quint16 count);
    void setPassword(const QString &password);
    void setConfigBlock(const QByteArray &block);
    void setDefaultsBlock(const QByteArray &block);
    void setClock(const QByteArray &clock);
    void setStatus(const QByteArray &status);
    void setLogs(const QList<SimLogEntry> &logs);
    void addLog(quint8 type, const QByteArray &record);
    void setReportedRecordCount(int count);  // -1: the number of log entries
    void setRecordIndexByte(int value);      // -1: record replies repeat the index asked
    void setFirmwareStart(SimFirmwareStart start);
    void setFirmwareChunkCodes(const QList<quint8> &codes);
    // The received chunks 0, 1, … in number order, the last copy of each,
    // up to the highest number received (missing ones as zeros).
    QByteArray firmwareData() const;

    void addRule(const SimRule &rule);
    void clearRules();
    // Sends at once the copies that still wait for a later request
    // (SimRule::copiesLate); they reach the receiver before this returns.
    void releaseLateCopies();

    // The datagrams this device received (see SimNetwork::records).
    QList<SimRecord> records() const;

private:
    friend class SimNetwork;

    SimDevice(SimNetwork *network, const QHostAddress &address, int number);
    void update(const std::function<void(SimDeviceState &)> &change);

    // The network's thread only.
    bool bind(QObject *context, QUdpSocket *foreign);
    void release();
    void readPending();
    void handle(const QByteArray &request, const QHostAddress &sender, quint16 port,
                bool broadcast, qint64 arrivedMs);
    std::optional<SimRule> takeRule(SimRequest kind, const QByteArray &request);
    void send(const QList<SimRule::Datagram> &datagrams, const QHostAddress &to, quint16 port);
    // A request came: sends the late copies that waited for it, or all.
    void sendLateCopies(bool all = false);
    // Keeps an answer until the running stall ends.
    void hold(const QList<SimRule::Datagram> &datagrams, const QHostAddress &to, quint16 port,
              int remainingMs);

    SimNetwork *const m_network;
    const QHostAddress m_address;
    mutable QMutex m_mutex;
    SimDeviceState m_state;
    QList<SimRule> m_rules;
    QUdpSocket *m_socket = nullptr;
    QUdpSocket *m_foreign = nullptr;
    // Datagrams that wait to be sent, and where to.
    struct Pending {
        QList<SimRule::Datagram> datagrams;
        QHostAddress to;
        quint16 port = 0;
    };
    // Answers held by a stall, in the order of their requests.
    QList<Pending> m_held;
    // Copies that wait for later requests (SimRule::copiesLate), one each.
    QList<Pending> m_late;
    QTimer *m_release = nullptr;
};

#endif
