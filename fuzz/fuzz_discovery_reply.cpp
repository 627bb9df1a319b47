// A datagram taken by the scan, through the scan's own row decoding: the
// repeat filter and the row of the device table it fills.
//
// Input: the datagram as read, the three bytes that end every reply
// included. It is taken twice in a row: the second time it is a repeat.

#include "discoveryreply.h"
#include "fuzzcheck.h"
#include "texthelpers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The scan reads into a 12288-byte buffer, zero-filled before each read.
constexpr size_t ScanBufferSize = 12288;

bool isHexDigit(QChar c)
{
    return (c >= QChar('0') && c <= QChar('9')) || (c >= QChar('A') && c <= QChar('F'));
}

void checkEntry(const DeviceEntry &entry, const std::vector<unsigned char> &buffer)
{
    // The address column must be an address the table selection parses back.
    unsigned char ip[4] = {};
    FUZZ_CHECK(StrToIP(entry.address, ip));
    FUZZ_CHECK(std::equal(ip, ip + 4, buffer.begin() + 3));

    FUZZ_CHECK(entry.serial.size() == 12);
    FUZZ_CHECK(std::all_of(entry.serial.begin(), entry.serial.end(), isHexDigit));

    FUZZ_CHECK(entry.name.size() <= 15);
    FUZZ_CHECK(!entry.name.contains(QChar(0)));
    FUZZ_CHECK(entry.status == (buffer[28] == 0 ? "POWER" : "BATTERY"));

    bool ok = false;
    const int events = entry.events.toInt(&ok);
    FUZZ_CHECK(ok && events == buffer[29] * 256 + buffer[30]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t length = std::min(size, ScanBufferSize);
    std::vector<unsigned char> buffer(ScanBufferSize, 0);
    std::copy_n(data, length, buffer.begin());
    std::vector<unsigned char> lastReply(RepeatCompareLength, 0);

    const std::optional<DeviceEntry> entry =
        scanRow(buffer.data(), qint64(length), lastReply.data());
    const bool whole = length >= size_t(DiscoveryReplyLength) && buffer[0] == 0x49
        && buffer[1] == 0 && buffer[2] == 0;
    // A row only for a whole reply, which never equals the zeroed reference.
    FUZZ_CHECK(entry.has_value() == whole);
    FUZZ_CHECK(std::equal(lastReply.begin(), lastReply.end(), buffer.begin()));
    if (entry)
        checkEntry(*entry, buffer);

    // The same datagram again is a repeat: no row, the reference unchanged.
    FUZZ_CHECK(!scanRow(buffer.data(), qint64(length), lastReply.data()));
    FUZZ_CHECK(std::equal(lastReply.begin(), lastReply.end(), buffer.begin()));
    return 0;
}
