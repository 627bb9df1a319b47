#ifndef MONITORREPLY_H
#define MONITORREPLY_H

#include "records.h"

#include <array>

// The device's answers to the monitor command: the status reply, which
// offers a number of log records, and one reply per record asked for.
namespace monitorreply {

// Never more records are asked for, whatever the device offers.
constexpr int MaxRecords = 80;
// Where the LogRecord starts in a record reply.
constexpr int RecordOffset = 5;
// Slots each log shows; later records all land in the slot past them.
constexpr int UpsLogSlots = 60;
constexpr int LoginLogSlots = 10;

enum class StatusKind { Status, WrongPassword, Other };

struct StatusReply {
    StatusKind kind = StatusKind::Other;
    int offered = -1; // record count, with a status reply only
    std::array<unsigned char, monitorstatus::Length> status{};
};

// Reads a status reply (as read, less its last three bytes).
StatusReply decodeStatus(const unsigned char *reply);
// The number of records to ask for; -1 (no status) stays -1.
int recordsToAsk(int offered);
// The log a record reply goes to: 0 UPS log, 1 successful logins, 2 failed
// logins; -1 for a reply that is no record reply or names no log.
int recordLog(const unsigned char *reply);

// The next slot of each log. A log whose shown slots are full keeps
// writing the slot just past them.
class LogSlots
{
public:
    // The slot for the next record of this log (0 to 2).
    int take(int log);

private:
    std::array<int, 3> m_next{};
};

} // namespace monitorreply

#endif
