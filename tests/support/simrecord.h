#ifndef SIMRECORD_H
#define SIMRECORD_H

#include "simrequest.h"

#include <QByteArray>
#include <QHostAddress>

// One datagram as a simulated device received it. A broadcast is recorded
// once for every device.
struct SimRecord {
    QByteArray data;
    QHostAddress sender;
    quint16 senderPort = 0;
    QHostAddress device;     // the device that received it
    bool broadcast = false;  // sent to 255.255.255.255
    qint64 timeMs = 0;       // arrival, monotonic, as QElapsedTimer::msecsSinceReference()
    SimRequest request = SimRequest::Unknown;
};

#endif
