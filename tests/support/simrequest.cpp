/*
 * Sorts a device request into a SimRequest kind by its first bytes, and gives each kind a readable
 * name for test output. simClassify checks a command byte, a qualifier and a sub byte, and passes
 * settings commands (1,0) to classifySettings, which decides by the third byte. byteAt treats any
 * position past the end as 0, so short requests end up as Unknown or in the "no password" branch
 * instead of being read out of range.
 */
#include "simrequest.h"

namespace {

unsigned char byteAt(const QByteArray &bytes, int index)
{
    // A position past the end reads as 0.
    return index < bytes.size() ? static_cast<unsigned char>(bytes.at(index)) : 0;
}

SimRequest classifySettings(const QByteArray &request)
{
    // Only called once the request is known to have at least three bytes, so this byte is always
    // real.
    switch (byteAt(request, 2)) {
    case 1:
        // The presence probe is the configuration read without a password.
        return byteAt(request, 3) == 0 ? SimRequest::PresenceProbe : SimRequest::ReadConfig;
    case 6:
        return SimRequest::ReadClock;
    case 7:
        return SimRequest::SetClock;
    case 8:
        return SimRequest::Defaults;
    case 9:
        return SimRequest::WriteConfig;
    default:
        return SimRequest::Unknown;
    }
}

} // namespace

SimRequest simClassify(const QByteArray &request)
{
    // Fewer than three bytes cannot carry a command, qualifier and sub byte.
    if (request.size() < 3)
        return SimRequest::Unknown;
    const unsigned char command = byteAt(request, 0);
    const unsigned char qualifier = byteAt(request, 1);
    const unsigned char sub = byteAt(request, 2);
    // The same request also serves as the online probe.
    if (command == 0x49 && qualifier == 0 && sub == 0)
        return SimRequest::Discovery;
    if (command == 1 && qualifier == 0)
        return classifySettings(request);
    if (command == 3 && qualifier == 0 && sub == 1)
        return SimRequest::NewIp;
    if (command == 5 && qualifier == 1 && sub == 1)
        return SimRequest::MonitorStatus;
    // The record index in byte 3 is not checked here.
    if (command == 5 && qualifier == 0 && sub == 1)
        return SimRequest::MonitorRecord;
    // 0x17 is no Base64 character, so it cannot be part of a start's password.
    if (command == 6 && qualifier == 0 && sub == 1)
        return byteAt(request, 4) == 0x17 ? SimRequest::FirmwareChunk : SimRequest::FirmwareStart;
    // Any other combination, such as 5,1,2, is Unknown.
    return SimRequest::Unknown;
}

QString simRequestName(SimRequest request)
{
    // Unknown, and any value outside the listed enumerators, ends at the final return.
    switch (request) {
    case SimRequest::Discovery:
        return QStringLiteral("discovery/online probe");
    case SimRequest::PresenceProbe:
        return QStringLiteral("presence probe");
    case SimRequest::ReadConfig:
        return QStringLiteral("read configuration");
    case SimRequest::WriteConfig:
        return QStringLiteral("write configuration");
    case SimRequest::Defaults:
        return QStringLiteral("restore defaults");
    case SimRequest::ReadClock:
        return QStringLiteral("read clock");
    case SimRequest::SetClock:
        return QStringLiteral("set clock");
    case SimRequest::NewIp:
        return QStringLiteral("new IP address");
    case SimRequest::MonitorStatus:
        return QStringLiteral("monitor status");
    case SimRequest::MonitorRecord:
        return QStringLiteral("monitor record");
    case SimRequest::FirmwareStart:
        return QStringLiteral("firmware start");
    case SimRequest::FirmwareChunk:
        return QStringLiteral("firmware chunk");
    case SimRequest::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}
