#ifndef CONFIGBLOCK_H
#define CONFIGBLOCK_H

#include <QByteArray>
#include <QString>

#include <array>

// The device's configuration record: 1024 bytes as the device sends it, 617
// as the configurator writes it back. Every field sits at a fixed offset, so
// a short text never moves the fields after it.
namespace configblock {

constexpr int ReceivedLength = 1024;
constexpr int WrittenLength = 617;
constexpr int FirmwareOffset = 623;
// The received bytes that anything reads: up to the firmware version's
// three bytes; the rest of the block is ignored.
constexpr int InterpretedLength = FirmwareOffset + 3;

// In offset order; the packer walks them in this order.
enum Field {
    DeviceIP,
    Netmask,
    Gateway,
    StationName,
    SmtpServer,
    MailDomain,
    Sender,
    Recipient1,
    Recipient2,
    SmsNumber1,
    SmsNumber2,
    SmsTextNoPower,
    SmsOnPowerBack,
    SmsTextPower,
    RingNumber1,
    RingNumber2,
    RingOnPowerBack,
    TrapAddress,
    TrapPassword,
    Capacity,
    Actions,
    Conversion,
    Ups1,
    Ups2,
    Ups3,
    Ups4,
    SecurityMac1,
    SecurityIP1,
    SecurityMac2,
    SecurityIP2,
    SecureTrap,
    SecureTrapAddress,
    SecureTrapPassword,
    DeviceMac,
    ZeroBeforePassword,
    DevicePassword,
    ZeroAfterPassword,
    FirmwareVersion,
    FieldCount
};

enum class Encoding {
    Address,     // 4 bytes, first octet first
    Mac,         // 6 bytes, most significant first
    Text,        // Latin-1, zero-padded; a full-width text has no zero byte
    Email,       // "<", then up to 19 characters closed by ">" when shorter
    Number,      // a text field; whether it is a number is the packer's check
    Flag,        // 1 or 0; only exactly 1 reads as on
    CountedText, // a length byte, then a text
    Capacity,    // percent, 0 to 100
    Actions,     // bit 0 e-mail, 1 SMS, 2 ring, 3 SNMP trap
    Password,    // the coded password text, cut to the width
    Zero,        // always 0
    Version      // three numbers, received only
};

struct FieldLayout {
    Field field;
    int offset;
    int width;
    Encoding encoding;
};

// The whole record, one row per field, in offset order. Rows up to
// DevicePassword..ZeroAfterPassword cover offsets 0 to 616 without a gap.
extern const std::array<FieldLayout, FieldCount> Layout;

// One value per field: the text the form shows (addresses dotted, MAC
// addresses as 12 hexadecimal digits), or the number for flags (0/1), the
// capacity and the action bits.
struct Values {
    std::array<QString, FieldCount> text;
    std::array<int, FieldCount> number{};
};

// Reads a received block. Bytes at or past size read as 0, so a short block
// parses as empty texts and zero addresses. The password is not read.
Values parse(const unsigned char *block, int size = ReceivedLength);

// The failed check of a pack, in the order the packer runs them.
struct PackResult {
    bool ok = true;
    int row = 0;         // 1 to 21
    Field focus = DeviceIP; // the field the user is sent back to
    const char *message = nullptr;
};

// Checks and writes the fields in offset order into out (WrittenLength
// bytes), stopping at the first failing check; the bytes of that field and
// of every later one are left as they were. codedPassword is the password's
// text as the password encoder gives it.
PackResult pack(const Values &values, const QByteArray &codedPassword, unsigned char *out);

// The form's rules, used by pack.
bool emailAccepted(const QString &text);
bool holdsNumber(const QString &text);
bool numberRejected(const QString &text);

} // namespace configblock

#endif
