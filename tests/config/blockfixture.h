#ifndef BLOCKFIXTURE_H
#define BLOCKFIXTURE_H

#include "texthelpers.h"

#include <QByteArray>
#include <QString>

// A configuration block as a device would send it, written byte by byte at
// the device's offsets so that the tests do not lean on the codec's table.
namespace blockfixture {

inline void putBytes(QByteArray &block, int offset, std::initializer_list<int> bytes)
{
    for (int byte : bytes)
        block[offset++] = char(byte);
}

inline void putText(QByteArray &block, int offset, const QByteArray &text)
{
    for (char c : text)
        block[offset++] = c;
}

// "<", the address, ">" and zeros, as the device stores an e-mail field.
inline void putEmail(QByteArray &block, int offset, const QByteArray &text)
{
    putText(block, offset, "<" + text + ">");
}

inline QByteArray codedPassword(const QString &password)
{
    unsigned char coded[64] = {};
    const int length = sifrpass(password, coded);
    return QByteArray(reinterpret_cast<const char *>(coded), length);
}

const char Password[] = "admin";

// Every field in use, every check passing with all four actions on. The
// stretches the device does not read hold junk.
inline QByteArray realisticBlock()
{
    QByteArray block(1024, 0);
    for (int i = 493; i < 1024; ++i)
        block[i] = char(0xA5);
    putBytes(block, 0, {192, 168, 1, 10});
    putBytes(block, 4, {255, 255, 255, 0});
    putBytes(block, 8, {192, 168, 1, 1});
    putText(block, 12, "UPS-Room-2");
    putBytes(block, 27, {192, 168, 1, 5});
    putText(block, 31, "example.org");
    putEmail(block, 51, "tolm@example.org");
    putEmail(block, 71, "ops@example.org");
    putEmail(block, 91, "boss@example.org");
    putText(block, 111, "385911234");
    putText(block, 120, "385981234");
    putText(block, 129, "Power failure");
    putBytes(block, 269, {1});
    putText(block, 270, "Power is back");
    putText(block, 410, "385912345");
    putBytes(block, 428, {0});
    putBytes(block, 429, {192, 168, 1, 20});
    putBytes(block, 433, {6});
    putText(block, 434, "public");
    putBytes(block, 444, {30, 0x0F, 1, 1, 0, 1, 0});
    putBytes(block, 451, {0x00, 0x11, 0xAA, 0xBB, 0xCC, 0xDD});
    putBytes(block, 457, {192, 168, 1, 100});
    putBytes(block, 461, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    putBytes(block, 467, {10, 0, 0, 7});
    putBytes(block, 471, {1});
    putBytes(block, 472, {192, 168, 1, 21});
    putBytes(block, 476, {7});
    putText(block, 477, "s3cret!");
    putBytes(block, 487, {0x00, 0x50, 0xC2, 0xAB, 0xCD, 0xEF});
    putText(block, 537, codedPassword(Password).leftJustified(30, '\0'));
    putBytes(block, 623, {2, 1, 7});
    return block;
}

// What the configurator writes back for realisticBlock() with the same
// password: the first 617 bytes, the ignored stretches zero.
inline QByteArray realisticWritten()
{
    QByteArray written = realisticBlock().left(617);
    for (int i = 493; i < 537; ++i)
        written[i] = 0;
    for (int i = 567; i < 617; ++i)
        written[i] = 0;
    return written;
}

} // namespace blockfixture

#endif
