// The monitor command's replies: a status reply, then record replies, taken
// as the command takes them into the receive buffer, placed in the three log
// stores by the command's own placement and shown from there.
//
// Input: datagrams, each a length byte followed by that many bytes (the last
// one may be cut short by the end of the input). The first datagram answers
// the status request, the others the record requests in turn.

#include "deviceframe.h"
#include "fuzzcheck.h"
#include "monitorreply.h"
#include "records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace monitorreply;

namespace {

// The monitor dialog's stores, one per log, and the rows each shows.
constexpr int StoreSize = 16384;
constexpr int ShownRows[3] = {UpsLogSlots, LoginLogSlots, LoginLogSlots};

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    // The next datagram into the zero-filled receive buffer, less its last
    // three bytes; how many bytes that left, or -1 when the input is used
    // up.
    qint64 take(std::array<unsigned char, 2048> &buffer)
    {
        if (at >= size)
            return -1;
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        buffer.fill(0);
        const qint64 content = frame::contentLength(qint64(length));
        std::copy_n(data + at + 1, content, buffer.begin());
        at += 1 + length;
        return content;
    }
};

void showLog(std::vector<unsigned char> &store, int rows)
{
    for (int row = 0; row < rows; ++row) {
        unsigned char *record = store.data() + row * logrecord::Length;
        if (logrecord::isEmpty(record))
            return;
        logrecord::clamp(record);
        FUZZ_CHECK(logrecord::timeText(record, logrecord::DateOrder::DayMonthYear).size() == 27);
        FUZZ_CHECK(logrecord::message(record).size() <= logrecord::MessageLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input{data, size};
    std::array<unsigned char, 2048> buffer;
    qint64 length = input.take(buffer);
    if (length < 0)
        return 0;

    const StatusReply status = decodeStatus(buffer.data(), length);
    if (status.kind != StatusKind::Status) {
        FUZZ_CHECK(status.offered == -1);
        FUZZ_CHECK(recordsToAsk(status.offered) == -1);
        return 0;
    }
    FUZZ_CHECK(length >= StatusReplyLength);
    FUZZ_CHECK(status.offered >= 0 && status.offered <= 255);
    for (unsigned char state : status.status)
        FUZZ_CHECK(monitorstatus::stateText(state).contains(state == 1 ? "Connect" : "Disconnect"));

    const int records = recordsToAsk(status.offered);
    FUZZ_CHECK(records >= 0 && records <= MaxRecords);

    std::vector<unsigned char> stores[3] = {std::vector<unsigned char>(StoreSize, 0),
                                            std::vector<unsigned char>(StoreSize, 0),
                                            std::vector<unsigned char>(StoreSize, 0)};
    LogSlots logSlots;
    int next[3] = {0, 0, 0};
    for (int index = 0; index < records && (length = input.take(buffer)) >= 0; ++index) {
        const Placement placement = logSlots.place(buffer.data(), length);
        FUZZ_CHECK(placement.log >= -1 && placement.log <= 2);
        if (placement.log < 0)
            continue;
        const int log = placement.log;
        // Only a whole record reply is placed.
        FUZZ_CHECK(length >= RecordReplyLength && buffer[4] == log);
        // Slot after slot; the slot just past the shown ones is the last one
        // ever written.
        FUZZ_CHECK(placement.offset == next[log] * logrecord::Length);
        if (next[log] < ShownRows[log])
            ++next[log];
        FUZZ_CHECK(placement.offset + logrecord::Length <= StoreSize);
        std::memcpy(stores[log].data() + placement.offset, buffer.data() + RecordOffset,
                    logrecord::Length);
    }
    for (int log = 0; log < 3; ++log)
        showLog(stores[log], ShownRows[log]);
    return 0;
}
