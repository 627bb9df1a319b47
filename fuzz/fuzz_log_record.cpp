// Log records as the monitor dialog shows them: each 70-byte record of the
// input, in turn, checked for an empty slot, clamped and turned into its
// time text and message, in both date orders.

#include "fuzzcheck.h"
#include "records.h"

#include <algorithm>
#include <vector>

using namespace logrecord;

namespace {

void checkRecord(const unsigned char *input)
{
    // A record of its own, so that a read past its 70 bytes is caught.
    std::vector<unsigned char> record(input, input + Length);
    const bool empty = isEmpty(record.data());
    FUZZ_CHECK(empty == (record[devicetime::Month] == 0 || record[devicetime::Day] == 0));
    if (empty)
        return;

    clamp(record.data());
    const std::vector<unsigned char> once = record;
    clamp(record.data());
    FUZZ_CHECK(record == once);
    FUZZ_CHECK(!isEmpty(record.data()));
    FUZZ_CHECK(record[devicetime::Month] <= 12 && record[devicetime::Weekday] <= 6);
    FUZZ_CHECK(std::equal(record.begin() + MessageOffset, record.end(), input + MessageOffset));

    const QString dayFirst = timeText(record.data(), DateOrder::DayMonthYear);
    const QString monthFirst = timeText(record.data(), DateOrder::MonthDayYear);
    FUZZ_CHECK(dayFirst.size() == 27 && monthFirst.size() == 27);
    // The two orders differ only in the day and the month.
    FUZZ_CHECK(dayFirst.mid(5, 2) == monthFirst.mid(9, 2));
    FUZZ_CHECK(dayFirst.mid(9, 2) == monthFirst.mid(5, 2));
    FUZZ_CHECK(dayFirst.mid(11) == monthFirst.mid(11));

    const QString text = message(record.data());
    FUZZ_CHECK(text.size() <= MessageLength && !text.contains(QChar(0)));
    for (int i = 0; i < text.size(); ++i)
        FUZZ_CHECK(text.at(i).unicode() == record[MessageOffset + i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (size_t offset = 0; offset + Length <= size; offset += Length)
        checkRecord(data + offset);
    // A short tail is a record whose missing bytes are zeros, as in a
    // store slot that was only partly written.
    const size_t tail = size % Length;
    if (tail) {
        std::vector<unsigned char> padded(Length, 0);
        std::copy_n(data + size - tail, tail, padded.begin());
        checkRecord(padded.data());
    }
    return 0;
}
