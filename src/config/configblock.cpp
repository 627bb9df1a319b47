/*
 * Converts between the device's configuration bytes and the form's Values, with Layout as the one
 * description of each field's offset, width and encoding. parse decodes every row from the
 * received bytes. pack walks the same rows, skipping any that end past WrittenLength. For each row
 * it runs the Checks bound to that field, encodes the row through write, then runs the checks
 * bound to run after the write, stopping at the first failure.
 */
#include "configblock.h"

#include "messages.h"
#include "texthelpers.h"

#include <algorithm>

namespace configblock {

// Only the FirmwareVersion row ends past WrittenLength (623 + 3 = 626 > 617), so it is the one row
// pack skips; bytes 617 to 622 belong to no row.
const std::array<FieldLayout, FieldCount> Layout = {{
    {DeviceIP, 0, 4, Encoding::Address},
    {Netmask, 4, 4, Encoding::Address},
    {Gateway, 8, 4, Encoding::Address},
    {StationName, 12, 15, Encoding::Text},
    {SmtpServer, 27, 4, Encoding::Address},
    {MailDomain, 31, 20, Encoding::Text},
    {Sender, 51, 20, Encoding::Email},
    {Recipient1, 71, 20, Encoding::Email},
    {Recipient2, 91, 20, Encoding::Email},
    {SmsNumber1, 111, 9, Encoding::Number},
    {SmsNumber2, 120, 9, Encoding::Number},
    {SmsTextNoPower, 129, 140, Encoding::Text},
    {SmsOnPowerBack, 269, 1, Encoding::Flag},
    {SmsTextPower, 270, 140, Encoding::Text},
    {RingNumber1, 410, 9, Encoding::Number},
    {RingNumber2, 419, 9, Encoding::Number},
    {RingOnPowerBack, 428, 1, Encoding::Flag},
    {TrapAddress, 429, 4, Encoding::Address},
    {TrapPassword, 433, 11, Encoding::CountedText},
    {Capacity, 444, 1, Encoding::Capacity},
    {Actions, 445, 1, Encoding::Actions},
    {Conversion, 446, 1, Encoding::Flag},
    {Ups1, 447, 1, Encoding::Flag},
    {Ups2, 448, 1, Encoding::Flag},
    {Ups3, 449, 1, Encoding::Flag},
    {Ups4, 450, 1, Encoding::Flag},
    {SecurityMac1, 451, 6, Encoding::Mac},
    {SecurityIP1, 457, 4, Encoding::Address},
    {SecurityMac2, 461, 6, Encoding::Mac},
    {SecurityIP2, 467, 4, Encoding::Address},
    {SecureTrap, 471, 1, Encoding::Flag},
    {SecureTrapAddress, 472, 4, Encoding::Address},
    {SecureTrapPassword, 476, 11, Encoding::CountedText},
    {DeviceMac, 487, 6, Encoding::Mac},
    {ZeroBeforePassword, 493, 44, Encoding::Zero},
    {DevicePassword, 537, 30, Encoding::Password},
    {ZeroAfterPassword, 567, 50, Encoding::Zero},
    {FirmwareVersion, 623, 3, Encoding::Version},
}};

namespace {

constexpr unsigned char OpeningByte = 0x3C; // "<"
constexpr unsigned char ClosingByte = 0x3E; // ">"
// An e-mail row is 20 bytes: the opening byte, then 19 for the address and its closing byte.
constexpr int EmailWidth = 19;

using msg::OneEmail;
using msg::OneNumber;
using msg::WrongEmail;
using msg::WrongIP;
using msg::WrongMac;
using msg::WrongRing;
using msg::WrongSms;

enum class Rule { Address, Mac, Email, Number, OneEmail, OneNumber };

// One validation step. It runs where field `at` is written, before the write
// or after it; actionBit, when set, must be on in the actions byte for the
// step to run. The "one of two" rules look at `focus` and `at` together.
struct Check {
    int row;
    Field at;
    bool afterWrite;
    // A mask, not a bit index: 1 is the e-mail bit, 2 SMS and 4 ring.
    int actionBit;
    Rule rule;
    Field focus;
    const char *message;
};

// pack runs the checks of one field in table order, so for RingNumber2 the format rule (row 13)
// comes before the one-of-two rule (row 14). Every Address and Mac field has a check here with no
// action bit that runs before its write, so write only converts texts already accepted.
const Check Checks[] = {
    {1, DeviceIP, false, 0, Rule::Address, DeviceIP, WrongIP},
    {2, Netmask, false, 0, Rule::Address, Netmask, WrongIP},
    {3, Gateway, false, 0, Rule::Address, Gateway, WrongIP},
    {4, SmtpServer, false, 0, Rule::Address, SmtpServer, WrongIP},
    {5, Sender, false, 0, Rule::Email, Sender, WrongEmail},
    {6, Recipient1, false, 1, Rule::Email, Recipient1, WrongEmail},
    {7, Recipient2, false, 1, Rule::Email, Recipient2, WrongEmail},
    {8, Recipient2, true, 1, Rule::OneEmail, Recipient1, OneEmail},
    {9, SmsNumber1, false, 2, Rule::Number, SmsNumber1, WrongSms},
    {10, SmsNumber2, false, 2, Rule::Number, SmsNumber2, WrongSms},
    {11, SmsNumber2, false, 2, Rule::OneNumber, SmsNumber1, OneNumber},
    {12, RingNumber1, false, 4, Rule::Number, RingNumber1, WrongRing},
    {13, RingNumber2, false, 4, Rule::Number, RingNumber2, WrongRing},
    {14, RingNumber2, false, 4, Rule::OneNumber, RingNumber1, OneNumber},
    {15, TrapAddress, false, 0, Rule::Address, TrapAddress, WrongIP},
    {16, SecurityMac1, false, 0, Rule::Mac, SecurityMac1, WrongMac},
    {17, SecurityIP1, false, 0, Rule::Address, SecurityIP1, WrongIP},
    {18, SecurityMac2, false, 0, Rule::Mac, SecurityMac2, WrongMac},
    {19, SecurityIP2, false, 0, Rule::Address, SecurityIP2, WrongIP},
    {20, SecureTrapAddress, false, 0, Rule::Address, SecureTrapAddress, WrongIP},
    {21, DeviceMac, false, 0, Rule::Mac, DeviceMac, WrongMac},
};

// A check with an action bit passes while that bit is off. E.g. with an actions value of 2 (SMS
// only), checks 6 to 8 pass whatever the recipients hold, while checks 9 to 11 run.
bool fails(const Check &check, const Values &values)
{
    if (check.actionBit && !(values.number[Actions] & check.actionBit))
        return false;
    const QString &text = values.text[check.at];
    // Sized for a MAC address's 6 bytes; only the conversions' success is used.
    unsigned char scratch[6];
    switch (check.rule) {
    case Rule::Address:
        return !StrToIP(text, scratch);
    case Rule::Mac:
        return !StrToMAC(text, scratch);
    case Rule::Email:
        return !emailAccepted(text);
    case Rule::Number:
        return numberRejected(text);
    case Rule::OneEmail:
        return values.text[check.focus].isEmpty() && text.isEmpty();
    case Rule::OneNumber:
        // Fails only when neither text converts to a number, e.g. both empty.
        return !holdsNumber(values.text[check.focus]) && !holdsNumber(text);
    }
    return false;
}

// Bytes at or past the received size read as 0.
struct Reader {
    const unsigned char *block;
    int size;

    unsigned char at(int offset) const { return offset < size ? block[offset] : 0; }

    // Up to the first byte that ends the text, never past the width.
    QString text(int offset, int width, unsigned char end = 0) const
    {
        QString result;
        for (int i = 0; i < width; ++i) {
            const unsigned char byte = at(offset + i);
            if (byte == 0 || byte == end)
                break;
            result += QChar(byte);
        }
        return result;
    }
};

// Writes exactly width bytes: a longer text is cut and a shorter one is zero-padded; e.g. a
// 20-character station name keeps its first 15.
void putText(unsigned char *out, int width, const QString &text)
{
    for (int i = 0; i < width; ++i)
        out[i] = i < text.size() ? latin1Byte(text.at(i)) : 0;
}

void putEmail(unsigned char *out, const QString &text)
{
    out[0] = OpeningByte;
    for (int i = 0; i < EmailWidth; ++i) {
        if (i < text.size())
            out[1 + i] = latin1Byte(text.at(i));
        else
            out[1 + i] = i == text.size() ? ClosingByte : 0;
    }
}

void write(const FieldLayout &row, const Values &values, const QByteArray &codedPassword,
           unsigned char *out)
{
    unsigned char *field = out + row.offset;
    const QString &text = values.text[row.field];
    const int number = values.number[row.field];
    switch (row.encoding) {
    case Encoding::Address:
        StrToIP(text, field);
        break;
    case Encoding::Mac:
        StrToMAC(text, field);
        break;
    case Encoding::Text:
    case Encoding::Number:
        putText(field, row.width, text);
        break;
    case Encoding::Email:
        putEmail(field, text);
        break;
    case Encoding::Flag:
        field[0] = number ? 1 : 0;
        break;
    case Encoding::CountedText:
        // The length byte holds the whole text length modulo 256 even when only 10 characters fit;
        // e.g. a 14-character password gives 14, then its first 10 characters.
        field[0] = static_cast<unsigned char>(text.size() & 0xFF);
        putText(field + 1, row.width - 1, text);
        break;
    case Encoding::Capacity:
        // Clamped, e.g. 150 is written as 100 and -5 as 0.
        field[0] = static_cast<unsigned char>(qBound(0, number, 100));
        break;
    case Encoding::Actions:
        field[0] = static_cast<unsigned char>(number & 0x0F);
        break;
    case Encoding::Password:
        // The coded text is cut to the row's 30 bytes or zero-padded.
        for (int i = 0; i < row.width; ++i)
            field[i] = i < codedPassword.size() ? static_cast<unsigned char>(codedPassword[i]) : 0;
        break;
    case Encoding::Zero:
        std::fill(field, field + row.width, 0);
        break;
    case Encoding::Version:
        break;
    }
}

} // namespace

// Rows of the Password and Zero encodings set nothing, leaving an empty text and 0. Capacity is
// taken as the raw byte without clamping, so a received 200 reads as 200.
Values parse(const unsigned char *block, int size)
{
    const Reader in{block, size};
    Values values;
    for (const FieldLayout &row : Layout) {
        const int at = row.offset;
        QString &text = values.text[row.field];
        int &number = values.number[row.field];
        switch (row.encoding) {
        case Encoding::Address:
            text = QString("%1.%2.%3.%4").arg(int(in.at(at))).arg(int(in.at(at + 1)))
                       .arg(int(in.at(at + 2))).arg(int(in.at(at + 3)));
            break;
        case Encoding::Mac:
            for (int i = 0; i < row.width; ++i)
                text += QString("%1").arg(int(in.at(at + i)), 2, 16, QChar('0')).toUpper();
            break;
        case Encoding::Text:
        case Encoding::Number:
            text = in.text(at, row.width);
            break;
        case Encoding::Email:
            // The opening byte is skipped unchecked.
            text = in.text(at + 1, row.width - 1, ClosingByte);
            break;
        case Encoding::CountedText:
            // The length byte is not trusted; the text ends at its zero byte.
            text = in.text(at + 1, row.width - 1);
            break;
        case Encoding::Flag:
            number = in.at(at) == 1 ? 1 : 0;
            break;
        case Encoding::Capacity:
            number = in.at(at);
            break;
        case Encoding::Actions:
            number = in.at(at) & 0x0F;
            break;
        case Encoding::Version:
            text = QString("%1.%2.%3").arg(int(in.at(at))).arg(int(in.at(at + 1)))
                       .arg(int(in.at(at + 2)));
            break;
        case Encoding::Password:
        case Encoding::Zero:
            break;
        }
    }
    return values;
}

PackResult pack(const Values &values, const QByteArray &codedPassword, unsigned char *out)
{
    // out must hold at least WrittenLength bytes.
    for (const FieldLayout &row : Layout) {
        if (row.offset + row.width > WrittenLength)
            continue;
        // Only check 8 (OneEmail on Recipient2) has afterWrite set; every other check runs before
        // its field is written.
        for (bool afterWrite : {false, true}) {
            if (afterWrite)
                write(row, values, codedPassword, out);
            for (const Check &check : Checks) {
                if (check.at == row.field && check.afterWrite == afterWrite
                    && fails(check, values)) {
                    PackResult result;
                    result.ok = false;
                    result.row = check.row;
                    result.focus = check.focus;
                    result.message = check.message;
                    return result;
                }
            }
        }
    }
    return PackResult();
}

bool emailAccepted(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QString head = text.left(EmailWidth);
    return head.count(QChar('@')) == 1 && head.contains(QChar('.'));
}

// False for empty text and for a value too large for unsigned long.
bool holdsNumber(const QString &text)
{
    bool ok = false;
    text.toULong(&ok, 10);
    return ok;
}

// Rejects only a text that converts to a number yet has fewer than 9 characters, e.g. "12345678";
// "123456789", empty text and non-numeric text pass.
bool numberRejected(const QString &text)
{
    return holdsNumber(text) && text.size() < 9;
}

} // namespace configblock
