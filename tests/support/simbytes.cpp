/*
 * Builds the bytes that tests send to the simulated devices and expect back from them. simFitted
 * cuts or zero-pads data to a fixed size, and most builders use it for that. Clock and log records
 * follow the device layout. A firmware file is built as a header, then the data, then its checksum
 * written into bytes 6 and 7, which the sum itself skips.
 */
#include "simbytes.h"

#include "texthelpers.h"

#include <QFile>
#include <vector>

QByteArray simBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    bytes.reserve(int(values.size()));
    for (int value : values)
        bytes.append(static_cast<char>(value & 0xFF));
    return bytes;
}

QByteArray simReply(const QByteArray &content)
{
    return content + QByteArray(kSimTrailer, '\0');
}

QByteArray simFrame(const QByteArray &head, int length)
{
    // A negative length is treated as zero, which yields an empty frame.
    return simFitted(head, qMax(length, 0));
}

QByteArray simPasswordText(const QString &password)
{
    // Four characters per started group of three, and room for sifrpass's
    // closing zero.
    std::vector<unsigned char> out((password.size() / 3 + 1) * 4 + 1, 0);
    const int length = sifrpass(password, out.data());
    // Only the length sifrpass reports is kept, so the closing zero is dropped.
    return QByteArray(reinterpret_cast<const char *>(out.data()), length);
}

QByteArray simFitted(const QByteArray &bytes, int size)
{
    // For example, "abc" with size 5 becomes "abc" and two zeros, and with size 2 it becomes "ab".
    return bytes.left(size).leftJustified(size, '\0', true);
}

QByteArray simDeviceTime(const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // The year is counted from 2000, so 2005 gives 5. Qt counts Sunday as 7, and % 7 turns it into
    // 0 while Monday stays 1.
    return simBytes({date.year() - 2000, date.month(), date.day(), date.dayOfWeek() % 7,
                     time.hour(), time.minute(), time.second()});
}

QByteArray simLogRecord(const QDateTime &when, const QString &message)
{
    // The seven clock bytes leave room for 63 message bytes in the 70-byte record.
    return simFitted(simDeviceTime(when) + message.toLatin1(), 70);
}

QByteArray simFirmwarePattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(i % 251 + 1);
    return data;
}

quint16 simFirmwareSum(const QByteArray &file, int size)
{
    if (size < 0)
        size = int(file.size());
    quint16 sum = 0;
    for (int i = 0; i < size; ++i)
        if (i != 6 && i != 7)
            sum += quint8(file[i]);
    return sum;
}

QByteArray simWithFirmwareSum(QByteArray file, quint16 sum)
{
    // The checksum is stored big-endian, with the high byte first at offset 6.
    file[6] = char(sum >> 8);
    file[7] = char(sum);
    return file;
}

QByteArray simFirmwareFile(const QByteArray &data, quint32 length)
{
    // The announced length is stored big-endian in bytes 8 to 11, and bytes 6 and 7 stay zero
    // until the sum is filled in.
    const QByteArray file = simBytes({0x76, 5, 1, 2, 10, 0xA7, 0, 0, int(length >> 24),
                                      int(length >> 16), int(length >> 8), int(length)})
        + data;
    return simWithFirmwareSum(file, simFirmwareSum(file));
}

bool simWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Returns true only when every byte was written and flushed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}
