// One datagram taken by the link as the reply to each command in turn: the
// tests every command makes of its reply, in the command's order.
//
// Input: the datagram. The link drops anything longer than its 2048-byte
// buffer, so longer inputs are cut to that.

#include "deviceframe.h"
#include "discoveryreply.h"
#include "firmwareimage.h"
#include "fuzzcheck.h"
#include "monitorreply.h"
#include "records.h"

#include <algorithm>
#include <array>

using namespace frame;

namespace {

using Buffer = std::array<unsigned char, 2048>;

// A command tells "done" from the wrong-password reply: no reply is both.
void checkExclusive(bool wrongPassword, bool done)
{
    FUZZ_CHECK(!(wrongPassword && done));
}

void checkClock(const Buffer &reply, qint64 length)
{
    const bool clock = isClockReply(reply.data(), length);
    FUZZ_CHECK(clock == (startsWith(reply.data(), {1, 0, 2}) && length >= 3 + devicetime::Length));
    if (!clock)
        return;
    unsigned char time[devicetime::Length];
    std::copy_n(reply.begin() + 3, devicetime::Length, time);
    devicetime::limitWeekday(time);
    FUZZ_CHECK(time[devicetime::Weekday] <= devicetime::LastWeekday);
    FUZZ_CHECK(std::equal(time, time + devicetime::Weekday, reply.begin() + 3));
}

void checkFirmware(const Buffer &reply, bool got)
{
    using firmware::StartAnswer;
    const StartAnswer answer = firmware::startAnswer(reply.data(), got);
    if (!got)
        FUZZ_CHECK(answer != StartAnswer::Accepted && answer != StartAnswer::Other);
    if (answer == StartAnswer::Accepted)
        FUZZ_CHECK(startsWith(reply.data(), {6, 0, 2}));

    const int code = firmware::chunkReplyCode(reply.data());
    FUZZ_CHECK(code >= -1 && code <= 255);
    // A chunk reply is an accepted-looking reply with 0x17 in byte 4.
    if (code >= 0)
        FUZZ_CHECK(reply[4] == 0x17 && reply[5] == code
                   && firmware::startAnswer(reply.data(), true) == StartAnswer::Accepted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qint64 length = qint64(std::min<size_t>(size, 2048));
    const qint64 content = contentLength(length);
    FUZZ_CHECK(content >= 0 && content <= 2045 && (length <= 3 || content == length - 3));

    Buffer reply{};
    std::copy_n(data, content, reply.begin());

    const unsigned char *r = reply.data();
    checkExclusive(isWrongPassword(r, 1, 0, 1), startsWith(r, {1, 0, 2})); // read configuration
    checkExclusive(isWrongPassword(r, 1, 0, 9), startsWith(r, {1, 0, 2})); // write configuration
    checkExclusive(isWrongPassword(r, 1, 0, 8), startsWith(r, {1, 0, 2})); // restore defaults
    checkExclusive(isWrongPassword(r, 1, 0, 6), startsWith(r, {1, 0, 2})); // read clock
    checkExclusive(isWrongPassword(r, 1, 0, 7), startsWith(r, {1, 0, 2})); // set clock
    checkExclusive(isWrongPassword(r, 5, 1, 1), startsWith(r, {5, 1, 1, 2})); // monitor status
    checkExclusive(isWrongPassword(r, 6, 0, 1), startsWith(r, {6, 0, 2})); // firmware start
    // The online check and the scan take the datagram whole.
    Buffer datagram{};
    std::copy_n(data, length, datagram.begin());
    FUZZ_CHECK(isProbeReply(datagram.data(), length)
               == (length >= 3 && startsWith(datagram.data(), {0x49, 0, 0})));
    if (isDiscoveryReply(datagram.data(), length)) {
        FUZZ_CHECK(length >= DiscoveryReplyLength);
        decodeDiscoveryReply(datagram.data());
    }

    // A reply that carries a record counts only with every byte that is read.
    FUZZ_CHECK(isConfigReply(r, content)
               == (startsWith(r, {1, 0, 2}) && content >= 3 + configblock::InterpretedLength));
    const monitorreply::StatusReply status = monitorreply::decodeStatus(r, content);
    FUZZ_CHECK((status.kind == monitorreply::StatusKind::Status)
               == (startsWith(r, {5, 1, 1, 2}) && content >= monitorreply::StatusReplyLength));
    FUZZ_CHECK((status.kind == monitorreply::StatusKind::WrongPassword)
               == isWrongPassword(r, 5, 1, 1));
    const int log = monitorreply::recordLog(r, content);
    FUZZ_CHECK(log == -1
               || (startsWith(r, {5, 0, 1}) && log == reply[4]
                   && content >= monitorreply::RecordReplyLength));

    checkClock(reply, content);
    checkFirmware(reply, true);
    // A read that found nothing leaves the zero-filled buffer.
    checkFirmware(Buffer{}, false);
    return 0;
}
