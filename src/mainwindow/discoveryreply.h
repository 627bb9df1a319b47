#ifndef DISCOVERYREPLY_H
#define DISCOVERYREPLY_H

#include <QString>

// A device's answer to the discovery broadcast, as one row of the device
// table. Only the first 31 bytes of the reply are read.
struct DeviceEntry {
    QString name;
    QString status;
    QString events;
    QString address;
    QString serial;
};

constexpr int DiscoveryReplyLength = 31;

bool isDiscoveryReply(const unsigned char *reply);
DeviceEntry decodeDiscoveryReply(const unsigned char *reply);

#endif
