/*
 * Recognises the devices' answers to the discovery and online probes, turns a discovery answer
 * into a table row and drops repeated answers during a scan.
 */
#include "discoveryreply.h"

#include "deviceframe.h"

#include <algorithm>

bool isDiscoveryReply(const unsigned char *reply, qint64 length)
{
    return length >= DiscoveryReplyLength && isProbeReply(reply, length);
}

bool isProbeReply(const unsigned char *reply, qint64 length)
{
    return length >= 3 && frame::startsWith(reply, {0x49, 0, 0});
}

DeviceEntry decodeDiscoveryReply(const unsigned char *reply)
{
    DeviceEntry entry;
    // Bytes 3 to 6 hold the address and bytes 7 to 12 the serial, written as upper-case hex: 0x0a
    // gives "0A".
    entry.address = QString("%1.%2.%3.%4").arg(reply[3]).arg(reply[4]).arg(reply[5]).arg(reply[6]);
    for (int i = 7; i < 13; ++i)
        entry.serial += QString("%1").arg(reply[i], 2, 16, QChar('0')).toUpper();
    // The name is up to 15 bytes starting at 13 and ends at the first zero.
    for (int i = 13; i < 28 && reply[i] != 0; ++i)
        entry.name += QChar(reply[i]);
    entry.status = reply[28] == 0 ? QStringLiteral("POWER") : QStringLiteral("BATTERY");
    // The event count is 16 bits at 29 and 30, high byte first: 0x01, 0x2c gives 300.
    entry.events = QString::number(reply[29] * 256 + reply[30]);
    return entry;
}

std::optional<DeviceEntry> scanRow(const unsigned char *buffer, qint64 length,
                                   unsigned char *lastReply)
{
    // A device that answers twice in a row is listed once.
    if (std::equal(buffer, buffer + RepeatCompareLength, lastReply))
        return std::nullopt;
    // The reference is updated before the type test, so a datagram that is no discovery reply also
    // becomes the reference.
    std::copy_n(buffer, RepeatCompareLength, lastReply);
    if (!isDiscoveryReply(buffer, length))
        return std::nullopt;
    return decodeDiscoveryReply(buffer);
}
