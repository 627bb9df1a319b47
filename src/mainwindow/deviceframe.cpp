/*
 * Writes request headers and the password field into frames and tests replies by their first
 * bytes, using the layout constants declared with these functions.
 */
#include "deviceframe.h"

#include "texthelpers.h"

#include <algorithm>
#include <vector>

namespace frame {

void putHeader(unsigned char *frame, unsigned char command, unsigned char qualifier,
               unsigned char subCommand)
{
    frame[0] = command;
    frame[1] = qualifier;
    frame[2] = subCommand;
}

int putPassword(unsigned char *frame, const QString &password, PasswordForm form)
{
    // Base64 of n characters needs 4 × ceil(n / 3) bytes; for 5 characters that is 4 × ((5 + 2) /
    // 3) = 8.
    std::vector<unsigned char> text(4 * ((password.size() + 2) / 3));
    const int length = sifrpass(password, text.data());
    int count = length;
    if (form == PasswordForm::Field)
        count = std::min(length, PasswordFieldLength);
    else if (form == PasswordForm::Cut)
        count = int(std::find(text.begin(), text.end(), '=') - text.begin());
    std::copy_n(text.begin(), count, frame + PayloadOffset);
    return count;
}

qint64 contentLength(qint64 datagramLength)
{
    // The result is clamped at zero, so a 2-byte datagram gives 0, not -1.
    return std::max<qint64>(datagramLength - TrailerLength, 0);
}

bool startsWith(const unsigned char *reply, std::initializer_list<unsigned char> bytes)
{
    // Only bytes.size() bytes are compared, so reply must hold at least that many.
    return std::equal(bytes.begin(), bytes.end(), reply);
}

bool isConfigReply(const unsigned char *reply, qint64 length)
{
    return length >= ConfigReplyLength && startsWith(reply, {1, 0, 2});
}

bool isClockReply(const unsigned char *reply, qint64 length)
{
    return length >= ClockReplyLength && startsWith(reply, {1, 0, 2});
}

bool isWrongPassword(const unsigned char *reply, unsigned char command,
                     unsigned char qualifier, unsigned char subCommand)
{
    return startsWith(reply, {command, qualifier, subCommand, 4});
}

} // namespace frame
