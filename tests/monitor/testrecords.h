#ifndef TESTRECORDS_H
#define TESTRECORDS_H

#include "records.h"

#include <QByteArray>
#include <initializer_list>

// A 70-byte log record: year value, month, day, weekday, hour, minute,
// second (missing ones 0), then the message (cut or zero-filled to its 63
// bytes).
inline QByteArray logRecord(std::initializer_list<int> time, const QByteArray &message = {})
{
    QByteArray record;
    for (int field : time)
        record.append(char(field));
    record.resize(logrecord::MessageOffset, '\0');
    record.append(message.left(logrecord::MessageLength));
    record.resize(logrecord::Length, '\0');
    return record;
}

// A DeviceTime: year value, month, day, weekday, hour, minute, second.
inline QByteArray deviceTime(std::initializer_list<int> fields)
{
    QByteArray record;
    for (int field : fields)
        record.append(char(field));
    return record;
}

inline unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

#endif
