#include "texthelpers.h"

namespace {

const char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A position past the end reads as the null character.
QChar charAt(const QString &text, int pos)
{
    return pos < text.size() ? text.at(pos) : QChar();
}

} // namespace

unsigned char latin1Byte(QChar c)
{
    return c.unicode() > 0xFF ? 0 : static_cast<unsigned char>(c.unicode());
}

bool StrToIP(const QString &text, unsigned char *out)
{
    unsigned char bytes[4];
    int pos = 0;
    for (int group = 0; group < 4; ++group) {
        const QChar stop = group < 3 ? QChar('.') : QChar();
        QString part;
        // A null read past the end is taken like any other character in the
        // first three groups, so a short text fails there.
        while (part.size() < 4) {
            const QChar c = charAt(text, pos);
            if (c == stop)
                break;
            part += c;
            ++pos;
        }
        // Skip the character that ended the group; after four characters it
        // is skipped without being looked at.
        ++pos;
        bool ok = false;
        const ushort value = part.toUShort(&ok, 10);
        if (!ok || value > 255)
            return false;
        bytes[group] = static_cast<unsigned char>(value);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = bytes[i];
    return true;
}

bool StrToMAC(const QString &text, unsigned char *out)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    if (!ok)
        return false;
    for (int i = 0; i < 6; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * (5 - i)));
    return true;
}

unsigned long IPToLong(const unsigned char *ip)
{
    return (static_cast<unsigned long>(ip[0]) << 24) | (static_cast<unsigned long>(ip[1]) << 16)
        | (static_cast<unsigned long>(ip[2]) << 8) | ip[3];
}

void LongToIP(unsigned long value, unsigned char *out)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

void Base64Block(int n, const unsigned char *in, char *out)
{
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
    out[2] = n > 1 ? kAlphabet[((in[1] & 0x0F) << 2) | (in[2] >> 6)] : '=';
    out[3] = n > 2 ? kAlphabet[in[2] & 0x3F] : '=';
    out[4] = 0;
}

int sifrpass(const QString &password, unsigned char *out)
{
    const int length = password.size();
    // The group buffer is kept across groups: a short last group takes the
    // previous group's bytes where standard Base64 has zero bits. A one- or
    // two-character password has no previous group and gets zeros.
    unsigned char group[3] = {0, 0, 0};
    int written = 0;
    for (int i = 0; i < length; i += 3) {
        const int n = qMin(3, length - i);
        for (int k = 0; k < n; ++k)
            group[k] = latin1Byte(password.at(i + k));
        char text[5];
        Base64Block(n, group, text);
        for (int k = 0; k < 4; ++k)
            out[written++] = static_cast<unsigned char>(text[k]);
    }
    return written;
}
