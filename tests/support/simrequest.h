#ifndef SIMREQUEST_H
#define SIMREQUEST_H

#include <QByteArray>
#include <QString>

// The requests a device tells apart by their first bytes.
enum class SimRequest {
    Unknown,
    Discovery,      // 0x49,0,0: also the online probe
    PresenceProbe,  // 1,0,1 without a password
    ReadConfig,     // 1,0,1 with a password
    WriteConfig,    // 1,0,9
    Defaults,       // 1,0,8
    ReadClock,      // 1,0,6
    SetClock,       // 1,0,7
    NewIp,          // 3,0,1
    MonitorStatus,  // 5,1,1
    MonitorRecord,  // 5,0,1,k
    FirmwareStart,  // 6,0,1 with a password
    FirmwareChunk,  // 6,0,1,k,0x17
};

SimRequest simClassify(const QByteArray &request);
QString simRequestName(SimRequest request);

#endif
