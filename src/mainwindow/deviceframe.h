#ifndef DEVICEFRAME_H
#define DEVICEFRAME_H

#include "configblock.h"
#include "records.h"

#include <QString>
#include <initializer_list>

// Request and reply datagrams of the device protocol. A request is built in
// a zero-filled buffer and sent with a fixed length per command; numbers of
// more than one byte go high byte first.
namespace frame {

constexpr unsigned short DevicePort = 30069;
constexpr int StandardLength = 959;
constexpr int ChunkLength = 1029;
constexpr int MonitorLength = 80;
// Every reply ends in three bytes that are not part of its content.
constexpr int TrailerLength = 3;
// Where the password field and the command's data start.
constexpr int PayloadOffset = 3;
constexpr int PasswordFieldLength = 30;
constexpr int DataOffset = PayloadOffset + PasswordFieldLength;

void putHeader(unsigned char *frame, unsigned char command, unsigned char qualifier,
               unsigned char subCommand);

// How a command carries the password's Base64 text from byte 3 on.
enum class PasswordForm {
    Whole, // every character
    Field, // the first 30 characters in a 30-byte field, zeros behind
    Cut,   // the characters before the first "="
};
// Writes the Base64 text of the password; returns how many bytes it wrote.
int putPassword(unsigned char *frame, const QString &password, PasswordForm form);

// How much of a datagram is the reply: all but its last three bytes.
qint64 contentLength(qint64 datagramLength);

// True when the reply starts with exactly these bytes.
bool startsWith(const unsigned char *reply, std::initializer_list<unsigned char> bytes);

// The replies that carry a record: 1, 0, 2 and the configuration block, or
// 1, 0, 2 and the clock record, each with every byte that is read of it.
// `length` counts the reply's bytes as read, less its last three; a shorter
// reply is none of these.
constexpr int ConfigReplyLength = PayloadOffset + configblock::InterpretedLength;
constexpr int ClockReplyLength = PayloadOffset + devicetime::Length;
bool isConfigReply(const unsigned char *reply, qint64 length);
bool isClockReply(const unsigned char *reply, qint64 length);

// The wrong-password reply: the request's first three bytes, then 4.
bool isWrongPassword(const unsigned char *reply, unsigned char command,
                     unsigned char qualifier, unsigned char subCommand);

} // namespace frame

#endif
