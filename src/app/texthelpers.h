#ifndef TEXTHELPERS_H
#define TEXTHELPERS_H

#include <QString>

// Conversions between the texts the user types and the bytes the device
// expects. The password encoder's output is compared byte for byte by the
// device, so its quirks are part of the protocol.

bool StrToIP(const QString &text, unsigned char *out);
bool StrToMAC(const QString &text, unsigned char *out);
unsigned long IPToLong(const unsigned char *ip);
void LongToIP(unsigned long value, unsigned char *out);
void Base64Block(int n, const unsigned char *in, char *out);
int sifrpass(const QString &password, unsigned char *out);

// The Latin-1 byte the device gets for one character; above 0xFF it is 0.
unsigned char latin1Byte(QChar c);

#endif
