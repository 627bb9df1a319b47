#ifndef RECORDS_H
#define RECORDS_H

#include <QString>

// The records the device sends for its clock, its status and its logs. All
// fields are plain unsigned bytes (not BCD).

// DeviceTime: the clock record, 7 bytes. It also opens every log record.
namespace devicetime {
enum Field { Year, Month, Day, Weekday, Hour, Minute, Second, Length };
constexpr int BaseYear = 2000; // the year byte counts from here
constexpr unsigned char LastWeekday = 6; // Saturday; 0 is Sunday
// A weekday past Saturday becomes Saturday, in the record itself: the
// clock dialog sends the record it was given back as it stands.
void limitWeekday(unsigned char *record);
} // namespace devicetime

// MonitorStatus: 6 bytes, USB slots 1 to 4, GSM gateway, Ethernet link.
namespace monitorstatus {
constexpr int Length = 6;
// The rich text a state label shows: byte 1 is connected, anything else not.
QString stateText(unsigned char state);
} // namespace monitorstatus

// LogRecord: a DeviceTime followed by a 63-byte Latin-1 message.
namespace logrecord {
constexpr int Length = 70;
constexpr int MessageOffset = 7;
constexpr int MessageLength = 63;

enum class DateOrder { DayMonthYear, MonthDayYear };

// Month or day 0 marks a slot the device never wrote.
bool isEmpty(const unsigned char *record);
// Pulls out-of-range date and time fields to their nearest valid value, in
// the record itself, so the record is shown the same way next time.
void clamp(unsigned char *record);
// "Mon  07. 03. 2005  09:05:02": 27 characters for a clamped record.
QString timeText(const unsigned char *record, DateOrder order);
// The message up to its first zero byte, at most the whole field.
QString message(const unsigned char *record);
} // namespace logrecord

#endif
