// A datagram taken by the scan, decoded into a row of the device table.

#include "discoveryreply.h"
#include "fuzzcheck.h"
#include "texthelpers.h"

#include <algorithm>
#include <vector>

namespace {

// The scan reads into a 12288-byte buffer, zero-filled before each read.
constexpr size_t ScanBufferSize = 12288;

bool isHexDigit(QChar c)
{
    return (c >= QChar('0') && c <= QChar('9')) || (c >= QChar('A') && c <= QChar('F'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> buffer(ScanBufferSize, 0);
    std::copy_n(data, std::min(size, ScanBufferSize), buffer.begin());
    if (!isDiscoveryReply(buffer.data()))
        return 0;

    const DeviceEntry entry = decodeDiscoveryReply(buffer.data());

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
    return 0;
}
