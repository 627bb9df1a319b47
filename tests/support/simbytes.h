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
// A firmware file of version 1.2.10 for device byte 0xA7, announcing
// `length` data bytes, holding `data`, with the checksum that fits.
QByteArray simFirmwareFile(const QByteArray &data, quint32 length);

#endif
