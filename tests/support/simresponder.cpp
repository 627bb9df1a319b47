/*
 * Computes a simulated device's reply to one request and applies the request's effect to the
 * device state. simAnswer classifies the request and hands it to one reply builder per kind. Most
 * builders check the password first; on a mismatch they answer with the request's first three
 * bytes followed by 4. Builders that change the state (write configuration, defaults, set clock,
 * new IP, firmware start and chunk) change it in place, so calls that may run at the same time
 * need the device's mutex around them. An unknown request gets an empty reply.
 */
#include "simresponder.h"

#include "simbytes.h"
#include "simrequest.h"

#include <QSet>

namespace {

// In every request that carries a password, it takes up bytes 3 to 32, and any data starts at byte
// 33.
constexpr int kPasswordOffset = 3;
constexpr int kPasswordField = 30;
constexpr int kDataOffset = 33;  // after the 30-byte password field
constexpr int kDiscoveryReplySize = 64;

unsigned char byteAt(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? static_cast<unsigned char>(bytes.at(index)) : 0;
}

QByteArray withoutPadding(QByteArray text)
{
    // Removes every '=', not only the trailing ones.
    text.replace('=', QByteArray());
    return text;
}

// The configurator sends the whole text, a 30-byte field or the text cut at
// its first '=': all three agree once the '=' are dropped.
bool passwordMatches(const SimDeviceState &state, const QByteArray &request)
{
    // For example "abc=" sent whole, "abc" cut at the '=', or "abc=" followed by zeros all reduce
    // to "abc" and match a stored "abc=".
    QByteArray received = request.mid(kPasswordOffset, kPasswordField);
    const int end = received.indexOf('\0');
    if (end >= 0)
        received.truncate(end);
    return withoutPadding(received) == withoutPadding(state.passwordText);
}

QByteArray wrongPassword(const QByteArray &request)
{
    // For example, a clock read 1,0,6,… with the wrong password gets 1,0,6,4.
    return request.left(3) + simBytes({4});
}

QByteArray discoveryReply(const SimDeviceState &state)
{
    const quint32 ip = state.address.toIPv4Address();
    // The device's address follows the three header bytes, most significant byte first.
    QByteArray reply = simBytes({0x49, 0, 0, int(ip >> 24), int(ip >> 16), int(ip >> 8), int(ip)});
    reply += simFitted(state.serial, 6);
    reply += simFitted(state.name, 15);
    // The event count goes high byte first, then low byte.
    reply += simBytes({state.powerFlag, state.eventCount >> 8, state.eventCount});
    // Padded or cut to 64 bytes.
    return simFitted(reply, kDiscoveryReplySize);
}

QByteArray readConfigReply(const SimDeviceState &state, const QByteArray &request)
{
    // A matching password is checked first; otherwise a zero at byte 3 (no password, or a request
    // of three bytes) gets a bare 1,0,2 with no block.
    if (passwordMatches(state, request))
        return simBytes({1, 0, 2}) + state.config;
    if (byteAt(request, kPasswordOffset) == 0)
        return simBytes({1, 0, 2});  // presence probe
    return wrongPassword(request);
}

QByteArray writeConfigReply(SimDeviceState &state, const QByteArray &request)
{
    if (!passwordMatches(state, request))
        return wrongPassword(request);
    // The block fills the datagram up to its last nine bytes.
    const int length = qBound(0, int(request.size()) - kDataOffset - 9, kSimConfigSize);
    // Only the first length bytes are replaced; the rest of the block keeps its earlier contents.
    state.config.replace(0, length, request.mid(kDataOffset, length));
    // The device keeps its password in the block.
    if (length >= kSimConfigPasswordOffset + kSimConfigPasswordWidth) {
        // The text up to the first zero becomes the new password, so every later request has to
        // send it.
        QByteArray text = state.config.mid(kSimConfigPasswordOffset, kSimConfigPasswordWidth);
        const int end = text.indexOf('\0');
        state.passwordText = end >= 0 ? text.left(end) : text;
    }
    return simBytes({1, 0, 2});
}

QByteArray defaultsReply(SimDeviceState &state, const QByteArray &request)
{
    if (!passwordMatches(state, request))
        return wrongPassword(request);
    // passwordText is not reloaded from the defaults block, so the password that matches stays the
    // one in use before.
    state.config = state.defaults;
    return simBytes({1, 0, 2});
}

QByteArray readClockReply(const SimDeviceState &state, const QByteArray &request)
{
    if (!passwordMatches(state, request))
        return wrongPassword(request);
    return simBytes({1, 0, 2}) + state.clock;
}

QByteArray setClockReply(SimDeviceState &state, const QByteArray &request)
{
    if (!passwordMatches(state, request))
        return wrongPassword(request);
    // The seven bytes after the password field become the clock, padded if the request is shorter.
    state.clock = simFitted(request.mid(kDataOffset, kSimClockSize), kSimClockSize);
    return simBytes({1, 0, 2});
}

QByteArray newIpReply(SimDeviceState &state, const QByteArray &request)
{
    // Takes no password; bytes 3 to 6 are the address, kept as sent.
    state.newIp = simFitted(request.mid(3, 4), 4);
    return simBytes({3, 0, 2});
}

QByteArray monitorStatusReply(const SimDeviceState &state, const QByteArray &request)
{
    if (!passwordMatches(state, request))
        return wrongPassword(request);
    // When left at -1, the count is the number of log entries capped at 255, since it goes out as
    // one byte; for example, 300 entries are reported as 255.
    const int count = state.reportedRecordCount >= 0 ? state.reportedRecordCount
                                                     : qMin(int(state.logs.size()), 255);
    return simBytes({5, 1, 1, 2, count}) + state.status;
}

QByteArray monitorRecordReply(const SimDeviceState &state, const QByteArray &request)
{
    // The index is one byte, so it ranges from 0 to 255.
    const int index = byteAt(request, 3);
    // Past the last entry the device sends an empty UPS-log slot.
    const SimLogEntry entry = state.logs.value(index);
    // A value of 0 or more makes every reply carry that byte instead of the index asked for.
    const int indexByte = state.recordIndexByte < 0 ? index : state.recordIndexByte;
    return simBytes({5, 0, 1, indexByte, entry.type})
        + simFitted(entry.record, kSimLogRecordSize);
}

QByteArray firmwareStartReply(SimDeviceState &state, const QByteArray &request)
{
    // Refuse is checked before the password, so it answers the same whatever password is sent.
    if (state.firmwareStart == SimFirmwareStart::Refuse)
        return simBytes({6, 0, 3, 0x76});
    if (state.firmwareStart == SimFirmwareStart::WrongPassword
        || !passwordMatches(state, request))
        return wrongPassword(request);
    // Bytes 37 to 40 hold the length, big-endian; for example, 00 00 08 00 gives 2048.
    state.firmwareLength = (quint32(byteAt(request, 37)) << 24) | (quint32(byteAt(request, 38)) << 16)
        | (quint32(byteAt(request, 39)) << 8) | byteAt(request, 40);
    // Chunks are cleared, so counting starts over from this start.
    state.chunks.clear();
    return simBytes({6, 0, 2});
}

int chunkCode(const SimDeviceState &state)
{
    // The frame just appended is number chunks.size() − 1; with codes {5, 0x49}, the first frame
    // gets 5 and every later one gets 0x49.
    if (!state.chunkCodes.isEmpty())
        return state.chunkCodes.value(state.chunks.size() - 1, state.chunkCodes.last());
    // Distinct chunk numbers are counted, so sending chunk 0 twice counts once.
    QSet<int> received;
    for (const SimChunk &chunk : state.chunks)
        received.insert(chunk.number);
    const qint64 needed =
        qMax<qint64>(1, (qint64(state.firmwareLength) + kSimChunkSize - 1) / kSimChunkSize);
    return received.size() >= needed ? 0x49 : 5;
}

QByteArray firmwareChunkReply(SimDeviceState &state, const QByteArray &request)
{
    const int number = byteAt(request, 3);
    // Appended before chunkCode runs, so the code already counts this frame; the number is byte 3
    // and the data starts at byte 5.
    state.chunks.append({number, simFitted(request.mid(5, kSimChunkSize), kSimChunkSize)});
    return simBytes({6, 0, 2, number, 0x17, chunkCode(state)});
}

} // namespace

QByteArray simAnswer(SimDeviceState &state, const QByteArray &request)
{
    switch (simClassify(request)) {
    case SimRequest::Discovery:
        return discoveryReply(state);
    case SimRequest::PresenceProbe:
    case SimRequest::ReadConfig:
        return readConfigReply(state, request);
    case SimRequest::WriteConfig:
        return writeConfigReply(state, request);
    case SimRequest::Defaults:
        return defaultsReply(state, request);
    case SimRequest::ReadClock:
        return readClockReply(state, request);
    case SimRequest::SetClock:
        return setClockReply(state, request);
    case SimRequest::NewIp:
        return newIpReply(state, request);
    case SimRequest::MonitorStatus:
        return monitorStatusReply(state, request);
    case SimRequest::MonitorRecord:
        return monitorRecordReply(state, request);
    case SimRequest::FirmwareStart:
        return firmwareStartReply(state, request);
    case SimRequest::FirmwareChunk:
        return firmwareChunkReply(state, request);
    case SimRequest::Unknown:
        break;
    }
    // An unknown request gets an empty reply.
    return QByteArray();
}
