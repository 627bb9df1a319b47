/*
 * Pins down the text conversions behind device addresses and passwords. StrToIP and StrToMAC parse
 * text into caller buffers. IPToLong and LongToIP turn four bytes into one number and back, and
 * sifrpass encodes a password in a Base64-like form. Each parsing test fills its output with 0xEE
 * first, so a failed parse must leave every guard byte and a good one must write every byte.
 * TOLM_TEST_CLASS hands the class to the shared test runner.
 */
#include "texthelpers.h"
#include "testregistry.h"

#include <QTest>

// Addresses and passwords as the device gets them.
class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void strToIP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << "192.168.0.1" << true << QByteArray("\xC0\xA8\x00\x01", 4);
        QTest::newRow("256") << "10.0.0.256" << false << QByteArray();
        QTest::newRow("empty") << "" << false << QByteArray();
        QTest::newRow("empty mask") << "..." << false << QByteArray();
        QTest::newRow("three groups") << "1.2.3" << false << QByteArray();
        QTest::newRow("letter in last group") << "1.2.3.4x" << false << QByteArray();
        // A group is read for at most four characters: here "0012" gives 12, and the x after it is
        // never looked at, so the text still passes.
        QTest::newRow("fifth character unread") << "1.2.3.0012x" << true
                                                << QByteArray("\x01\x02\x03\x0C", 4);
        // After four characters the next one is passed over as the separator, whatever it is, so
        // the x stands where a dot would.
        QTest::newRow("character after four skipped") << "0001x2.3.4" << true
                                                      << QByteArray("\x01\x02\x03\x04", 4);
        QTest::newRow("five groups") << "1.2.3.4.5" << false << QByteArray();
        QTest::newRow("negative") << "1.-2.3.4" << false << QByteArray();
    }

    void strToIP()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        // The 0xEE guard bytes show any byte the parser writes, even on failure.
        unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        QCOMPARE(StrToIP(text, out), ok);
        // A failing parse must leave all four guards, so no group may be written before the error
        // is found.
        const QByteArray expected = ok ? bytes : QByteArray(4, char(0xEE));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 4), expected);
    }

    void strToMAC_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("twelve digits") << "0A1B2C3D4E5F" << true
                                       << QByteArray("\x0A\x1B\x2C\x3D\x4E\x5F", 6);
        // Fewer digits are right-aligned: "1" fills only the last byte, and the five before it
        // become zero.
        QTest::newRow("one digit") << "1" << true << QByteArray("\0\0\0\0\0\x01", 6);
        // Fourteen digits keep only the low twelve, so the leading FF falls off.
        QTest::newRow("high bits dropped") << "FF0A1B2C3D4E5F" << true
                                           << QByteArray("\x0A\x1B\x2C\x3D\x4E\x5F", 6);
        QTest::newRow("empty") << "" << false << QByteArray();
        QTest::newRow("not hexadecimal") << "0A1B2C3D4E5G" << false << QByteArray();
    }

    void strToMAC()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        unsigned char out[6];
        std::fill_n(out, 6, 0xEE);
        QCOMPARE(StrToMAC(text, out), ok);
        const QByteArray expected = ok ? bytes : QByteArray(6, char(0xEE));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 6), expected);
    }

    void addressNumberRoundTrip()
    {
        const unsigned char ip[4] = {192, 168, 0, 1};
        const unsigned long value = IPToLong(ip);
        // The first byte is the most significant: 192 * 2^24 + 168 * 2^16 + 0 * 256 + 1 =
        // 3232235521.
        QCOMPARE(value, 192ul * 16777216 + 168ul * 65536 + 1);
        unsigned char back[4];
        LongToIP(value, back);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 4),
                 QByteArray(reinterpret_cast<const char *>(ip), 4));
    }

    // Whole groups of three give standard Base64.
    void sifrpassWholeGroups_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("3") << "abc";
        QTest::newRow("6") << "Secret";
        QTest::newRow("9") << "p4ss-w0rd";
        // QChar 0xFF is still Latin-1, so toLatin1 keeps it as one byte and the password stays
        // twelve bytes long.
        QTest::newRow("12") << QString("Zz9") + QChar(0xFF) + "Latin-1!";
        QTest::newRow("15") << "abcdefghijklmno";
    }

    void sifrpassWholeGroups()
    {
        QFETCH(QString, password);
        unsigned char out[32] = {};
        const int length = sifrpass(password, out);
        // Standard Base64 of the Latin-1 bytes is the reference; with no short group, sifrpass
        // must agree with it byte for byte and in length.
        const QByteArray standard = password.toLatin1().toBase64();
        QCOMPARE(length, standard.size());
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), length), standard);
        QCOMPARE(out[length], 0);
    }

    // A short last group takes the bits that standard Base64 leaves zero from
    // the group before it; the device stores and compares that form.
    void sifrpassShortLastGroup_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("abc") << "abc" << QByteArray("YWJj");
        // 'b' = 0x62: its high 4 bits 6 land in the low bits of 'd''s second
        // character: A[(0x64 & 3) << 4 | 6] = 'G' instead of standard 'A'.
        QTest::newRow("abcd") << "abcd" << QByteArray("YWJjZG==");
        // 'c' = 0x63: its high 2 bits 1 land in the third character.
        QTest::newRow("abcde") << "abcde" << QByteArray("YWJjZGV=");
        // With no group before the short one there are no borrowed bits, so one or two characters
        // come out as standard Base64 with its padding.
        QTest::newRow("one character") << "a" << QByteArray("YQ==");
        QTest::newRow("two characters") << "ab" << QByteArray("YWI=");
        // The expected text differs from the Base64 of toLatin1, which would turn this character
        // into a question mark.
        QTest::newRow("above Latin-1") << QString(QChar(0x20AC)) + "bc" << QByteArray("AGJj");
    }

    void sifrpassShortLastGroup()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, expected);
        unsigned char out[32] = {};
        const int length = sifrpass(password, out);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), length), expected);
    }

    void sifrpassOfNothing()
    {
        unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // An empty password encodes to length 0 and writes nothing, not even a terminator, so the
        // first guard byte stays.
        QCOMPARE(sifrpass(QString(""), out), 0);
        QCOMPARE(out[0], 0xEE);
    }
};

TOLM_TEST_CLASS(TestTextHelpers)
#include "tst_texthelpers.moc"
