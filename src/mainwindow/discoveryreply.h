#ifndef DISCOVERYREPLY_H
#define DISCOVERYREPLY_H

#include <QString>
#include <optional>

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
// The scan's repeat filter compares this many first bytes.
constexpr int RepeatCompareLength = 100;

// A discovery reply: 0x49, 0, 0 and the rest of the 31 bytes that are read
// of it; whatever follows them is not looked at. `length` is the datagram's
// as read.
bool isDiscoveryReply(const unsigned char *reply, qint64 length);
// The online probe's answer: only its first three bytes are read.
bool isProbeReply(const unsigned char *reply, qint64 length);
DeviceEntry decodeDiscoveryReply(const unsigned char *reply);

// One datagram the scan read (`length` bytes at the start of its zero-filled
// buffer of at least RepeatCompareLength bytes). A datagram whose first bytes
// equal those of the last one taken is a repeat and dropped; any other
// becomes the new reference in `lastReply`. The row it fills, if any.
std::optional<DeviceEntry> scanRow(const unsigned char *buffer, qint64 length,
                                   unsigned char *lastReply);

#endif
