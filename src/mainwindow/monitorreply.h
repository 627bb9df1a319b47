#ifndef MONITORREPLY_H
#define MONITORREPLY_H

#include "records.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <array>

// The device's answers to the monitor command: the status reply, which
// offers a number of log records, and one reply per record asked for.
namespace monitorreply {

// Never more records are asked for, whatever the device offers.
constexpr int MaxRecords = 80;
// Where the status and the LogRecord start in their replies, and the whole
// length of each reply (as read, less its last three bytes).
constexpr int StatusOffset = 5;
constexpr int StatusReplyLength = StatusOffset + monitorstatus::Length;
constexpr int RecordOffset = 5;
constexpr int RecordReplyLength = RecordOffset + logrecord::Length;
// Slots each log shows; later records all land in the slot past them.
constexpr int UpsLogSlots = 60;
constexpr int LoginLogSlots = 10;

enum class StatusKind { Status, WrongPassword, Other };

struct StatusReply {
    StatusKind kind = StatusKind::Other;
    int offered = -1; // record count, with a status reply only
    std::array<unsigned char, monitorstatus::Length> status{};
};

// Reads a reply to the status request, `length` bytes as read less its
// last three. A status reply shorter than a whole one is no status.
StatusReply decodeStatus(const unsigned char *reply, qint64 length);
// The number of records to ask for; -1 (no status) stays -1.
int recordsToAsk(int offered);
// Whether a datagram (as read, less its last three bytes) is a record reply,
// whole or cut short; only such a reply answers a record request.
bool isRecordReply(const unsigned char *reply, qint64 length);
// The log a record reply goes to: 0 UPS log, 1 successful logins, 2 failed
// logins; -1 for a reply that is no whole record reply or names no log.
int recordLog(const unsigned char *reply, qint64 length);

// Where a record goes: its log (-1 for none) and its offset in that log's
// store.
struct Placement {
    int log = -1;
    int offset = 0;
};

// The next slot of each log. A log whose shown slots are full keeps
// writing the slot just past them.
class LogSlots
{
public:
    // The slot for the next record of this log (0 to 2).
    int take(int log);
    // Where the record of this reply goes; a slot is taken only for a
    // whole record reply that names a log.
    Placement place(const unsigned char *reply, qint64 length);

private:
    std::array<int, 3> m_next{};
};

// The record replies one monitor read has taken, as read. A device that
// repeats its answers sends a copy moments after the window has cleared its
// queue, where it would become the next record.
class TakenReplies
{
public:
    void add(const unsigned char *reply, qint64 length);
    // Whether this reply repeats one already taken, byte for byte.
    bool isCopy(const unsigned char *reply, qint64 length) const;

private:
    QSet<QByteArray> m_replies;
};

// The copies of records already taken that come while one record is asked
// for. When the record's own answer is lost, such a copy may be all that
// comes. A copy is the record only when a repeated request for it brings the
// same copy again, as a device with two records alike (byte 3 included) does.
class RecordCopies
{
public:
    // A request for this record goes out; asking another record forgets
    // the copies of the earlier one.
    void asking(int index);
    void add(const unsigned char *reply, qint64 length);
    // Whether a copy came for the request now asked.
    bool cameNow() const { return !m_now.isEmpty(); }
    // The first copy that came for the request now asked and for an earlier
    // request for the same record; empty when none did.
    QByteArray repeated() const;

private:
    int m_index = -1;
    QSet<QByteArray> m_earlier;
    QList<QByteArray> m_now;
};

} // namespace monitorreply

#endif
