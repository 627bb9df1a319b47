/*
 * Decodes the device's answers to the monitor command and keeps what one monitor read remembers
 * between requests. decodeStatus reads the status reply and the number of records it offers, and
 * recordsToAsk caps that number. isRecordReply and recordLog classify each record reply, and
 * LogSlots::place turns one into a log and a byte offset. TakenReplies and RecordCopies compare
 * replies byte for byte to tell repeats of records already taken apart from new ones.
 */
#include "monitorreply.h"

#include "deviceframe.h"

#include <algorithm>
#include <utility>

namespace monitorreply {

StatusReply decodeStatus(const unsigned char *reply, qint64 length)
{
    StatusReply decoded;
    // A reply with the status header but shorter than a whole one falls through to the
    // wrong-password test; anything else stays Other with offered at -1.
    if (length >= StatusReplyLength && frame::startsWith(reply, {5, 1, 1, 2})) {
        decoded.kind = StatusKind::Status;
        decoded.offered = reply[4];
        std::copy_n(reply + StatusOffset, decoded.status.size(), decoded.status.begin());
    } else if (frame::isWrongPassword(reply, 5, 1, 1)) {
        decoded.kind = StatusKind::WrongPassword;
    }
    return decoded;
}

int recordsToAsk(int offered)
{
    // For example, 120 offered gives 80, and -1 stays -1.
    return std::min(offered, MaxRecords);
}

bool isRecordReply(const unsigned char *reply, qint64 length)
{
    return length >= frame::PayloadOffset && frame::startsWith(reply, {5, 0, 1});
}

int recordLog(const unsigned char *reply, qint64 length)
{
    // Byte 3, the record's number, is not looked at.
    if (length < RecordReplyLength || !isRecordReply(reply, length) || reply[4] > 2)
        return -1;
    return reply[4];
}

int LogSlots::take(int log)
{
    const int limit = log == 0 ? UpsLogSlots : LoginLogSlots;
    const int slot = m_next[log];
    // A full log stops advancing. With 60 UPS slots, the 61st and every later UPS record all get
    // slot 60.
    if (m_next[log] < limit)
        ++m_next[log];
    return slot;
}

Placement LogSlots::place(const unsigned char *reply, qint64 length)
{
    Placement placement;
    placement.log = recordLog(reply, length);
    // A reply naming no log keeps offset 0 and takes no slot.
    if (placement.log >= 0)
        placement.offset = take(placement.log) * logrecord::Length;
    return placement;
}

void TakenReplies::add(const unsigned char *reply, qint64 length)
{
    m_replies.insert(QByteArray(reinterpret_cast<const char *>(reply), length));
}

bool TakenReplies::isCopy(const unsigned char *reply, qint64 length) const
{
    return m_replies.contains(
        QByteArray::fromRawData(reinterpret_cast<const char *>(reply), length));
}

void RecordCopies::asking(int index)
{
    // Asking the same record again turns this request's copies into earlier ones, so repeated()
    // can match a copy that came both times.
    if (index == m_index) {
        for (const QByteArray &copy : std::as_const(m_now))
            m_earlier.insert(copy);
    } else {
        m_earlier.clear();
    }
    m_index = index;
    m_now.clear();
}

void RecordCopies::add(const unsigned char *reply, qint64 length)
{
    m_now.append(QByteArray(reinterpret_cast<const char *>(reply), length));
}

QByteArray RecordCopies::repeated() const
{
    for (const QByteArray &copy : m_now) {
        if (m_earlier.contains(copy))
            return copy;
    }
    return QByteArray();
}

} // namespace monitorreply
