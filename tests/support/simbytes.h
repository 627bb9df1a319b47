#ifndef SIMBYTES_H
#define SIMBYTES_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <initializer_list>

// Byte helpers for building requests and replies in tests.

// Every reply carries this many bytes after its content; the configurator
// drops them.
constexpr int kSimTrailer = 3;

// The bytes of the given values (each taken modulo 256).
QByteArray simBytes(std::initializer_list<int> values);
// The datagram a device sends for a reply's content: the content and the
// trailing bytes.
QByteArray simReply(const QByteArray &content);
// A request as the configurator sends it: head, then zeros up to length.
QByteArray simFrame(const QByteArray &head, int length);
// The Base64 form of a password that the configurator sends (tolmcore's
// sifrpass).
QByteArray simPasswordText(const QString &password);
// `bytes` cut or zero-padded to exactly `size` bytes.
QByteArray simFitted(const QByteArray &bytes, int size);
// The 7-byte device clock record for a moment (weekday 0 = Sunday).
QByteArray simDeviceTime(const QDateTime &when);
// A 70-byte log record: the moment's clock record and a Latin-1 message.
QByteArray simLogRecord(const QDateTime &when, const QString &message);
// Firmware data bytes that are never zero, so zeros past a file's end show.
QByteArray simFirmwarePattern(int size);
// A firmware file's checksum over its first `size` bytes (all of it when -1),
// leaving out the two bytes that hold it.
quint16 simFirmwareSum(const QByteArray &file, int size = -1);
// The file with this checksum in its two sum bytes.
QByteArray simWithFirmwareSum(QByteArray file, quint16 sum);
// A firmware file of version 1.2.10 for device byte 0xA7, announcing
// `length` data bytes, holding `data`, with the checksum that fits.
QByteArray simFirmwareFile(const QByteArray &data, quint32 length);
// Writes the bytes to a new file at path; false when it cannot.
bool simWriteFile(const QString &path, const QByteArray &bytes);

#endif
