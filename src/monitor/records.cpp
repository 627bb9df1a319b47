/*
 * Byte-record helpers for the monitor. A clock record gets its weekday limited in place, a status
 * byte becomes coloured rich text, and a log record is tested for emptiness, clamped in place and
 * turned into a date line and a message string. Log records open with the clock fields, so the
 * logrecord helpers index them with the devicetime enum.
 */
#include "records.h"

#include <algorithm>

namespace devicetime {

void limitWeekday(unsigned char *record)
{
    if (record[Weekday] > LastWeekday)
        record[Weekday] = LastWeekday;
}

} // namespace devicetime

namespace monitorstatus {

QString stateText(unsigned char state)
{
    if (state == 1)
        return QStringLiteral("<font color=\"#00aa00\">Connect</font>");
    return QStringLiteral("<font color=\"#ff0000\">Disconnect</font>");
}

} // namespace monitorstatus

namespace logrecord {

using namespace devicetime;

namespace {

// Only lowers a field, so values under the range stay as they are: month 0 stays 0, which isEmpty
// then reads as an unwritten slot.
void limit(unsigned char &field, unsigned char highest)
{
    if (field > highest)
        field = highest;
}

// Pads to at least two digits, so 7 gives "07"; a wider value such as 123 is kept whole rather
// than cut.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool isEmpty(const unsigned char *record)
{
    return record[Month] == 0 || record[Day] == 0;
}

void clamp(unsigned char *record)
{
    // The year is capped at 99, so that after the fixed "20" in timeText it still reads as one
    // four-digit year.
    limit(record[Year], 99);
    limit(record[Month], 12);
    limit(record[Day], 31);
    // Only February is cut below 31; a year value divisible by 4 is a leap
    // year, 0 (2000) included.
    if (record[Month] == 2)
        limit(record[Day], record[Year] % 4 == 0 ? 29 : 28);
    limit(record[Weekday], LastWeekday);
    limit(record[Hour], 23);
    limit(record[Minute], 59);
    limit(record[Second], 59);
}

QString timeText(const unsigned char *record, DateOrder order)
{
    static const char *const dayNames[] = {"Sun  ", "Mon  ", "Tue  ", "Wed  ",
                                           "Thu  ", "Fri  ", "Sat  "};
    // The weekday is capped again here, so dayNames is never indexed past Saturday even for a
    // record that was never clamped.
    const unsigned char weekday = std::min(record[Weekday], LastWeekday);
    // With day 7 and month 3, DayMonthYear gives "07. 03." and MonthDayYear gives "03. 07.".
    const bool dayFirst = order == DateOrder::DayMonthYear;
    QString text = QLatin1String(dayNames[weekday]);
    text += twoDigits(dayFirst ? record[Day] : record[Month]);
    text += QLatin1String(". ");
    text += twoDigits(dayFirst ? record[Month] : record[Day]);
    text += QLatin1String(". 20");
    text += twoDigits(record[Year]);
    text += QLatin1String("  ");
    text += twoDigits(record[Hour]);
    text += QLatin1Char(':');
    text += twoDigits(record[Minute]);
    text += QLatin1Char(':');
    text += twoDigits(record[Second]);
    return text;
}

QString message(const unsigned char *record)
{
    const unsigned char *text = record + MessageOffset;
    // If there is no zero byte, find returns the field's end, so all 63 bytes are taken.
    const unsigned char *end = std::find(text, text + MessageLength, 0);
    return QString::fromLatin1(reinterpret_cast<const char *>(text), end - text);
}

} // namespace logrecord
