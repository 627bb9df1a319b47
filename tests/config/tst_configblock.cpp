/*
 * Unit tests for the configblock codec. Blocks built by blockfixture at the device's offsets are
 * parsed into Values, and Values are packed back, with a coded password, into the written part of
 * the block. The helpers copy into heap buffers of exactly the received or written length, so a
 * read or write past either end falls outside the allocation. The tests cover the layout table, a
 * full round trip, text widths, the e-mail and number rules, and each validation check together
 * with where packing stops.
 */
#include "blockfixture.h"
#include "configblock.h"
#include "testregistry.h"

#include <QTest>

#include <memory>

using namespace configblock;
using namespace blockfixture;

namespace {

// Packs into a buffer of exactly the written length, so that a write past
// offset 616 is caught by the sanitizer build.
struct Packed {
    // What pack reported: ok, or the failing check's row, focus field and message.
    PackResult result;
    // The whole buffer after pack, fill bytes included, so the tests can see which offsets pack
    // left untouched.
    QByteArray bytes;
};

// The fill byte is 0 by default; the checks test passes 0xEE, a byte no valid field value holds,
// so written and unwritten offsets can be told apart.
Packed packed(const Values &values, const QString &password = blockfixture::Password,
              unsigned char fill = 0)
{
    std::unique_ptr<unsigned char[]> out(new unsigned char[WrittenLength]);
    std::fill(out.get(), out.get() + WrittenLength, fill);
    Packed result;
    result.result = pack(values, codedPassword(password), out.get());
    result.bytes = QByteArray(reinterpret_cast<const char *>(out.get()), WrittenLength);
    return result;
}

// Parses from a heap buffer of exactly the received length.
Values parsed(const QByteArray &block)
{
    // Only the first ReceivedLength bytes are copied, so the block given must hold at least that
    // many; every fixture block is 1024 bytes long.
    std::unique_ptr<unsigned char[]> in(new unsigned char[ReceivedLength]);
    std::copy(block.begin(), block.begin() + ReceivedLength, in.get());
    return parse(in.get(), ReceivedLength);
}

Values validValues()
{
    return parsed(realisticBlock());
}

} // namespace

class TestConfigBlock : public QObject
{
    Q_OBJECT

private slots:
    // Rows before the first Version-encoded row must follow one another from offset 0 with no gap
    // or overlap, their widths summing to WrittenLength. The Version row lies outside that
    // stretch, at FirmwareOffset, and the table must list its rows in Field order.
    void layoutCoversTheWrittenBlock()
    {
        int next = 0;
        for (const FieldLayout &row : Layout) {
            if (row.encoding == Encoding::Version)
                break;
            QCOMPARE(row.offset, next);
            next += row.width;
        }
        QCOMPARE(next, WrittenLength);
        QCOMPARE(Layout[FirmwareVersion].offset, FirmwareOffset);
        for (int field = 0; field < FieldCount; ++field)
            QCOMPARE(int(Layout[field].field), field);
    }

    void parsesRealisticBlock()
    {
        const Values values = validValues();
        QCOMPARE(values.text[DeviceIP], QString("192.168.1.10"));
        QCOMPARE(values.text[Netmask], QString("255.255.255.0"));
        QCOMPARE(values.text[StationName], QString("UPS-Room-2"));
        QCOMPARE(values.text[Sender], QString("tolm@example.org"));
        QCOMPARE(values.text[Recipient2], QString("boss@example.org"));
        QCOMPARE(values.text[SmsNumber1], QString("385911234"));
        // The fixture never writes 419 onward, so this number field holds only zeros and reads as
        // empty.
        QCOMPARE(values.text[RingNumber2], QString());
        QCOMPARE(values.text[TrapPassword], QString("public"));
        QCOMPARE(values.text[SecurityMac1], QString("0011AABBCCDD"));
        QCOMPARE(values.text[DeviceMac], QString("0050C2ABCDEF"));
        QCOMPARE(values.text[SecureTrapPassword], QString("s3cret!"));
        QCOMPARE(values.text[FirmwareVersion], QString("2.1.7"));
        // Byte 269 is 1 in the fixture, and byte 428 is 0 for the ring counterpart.
        QCOMPARE(values.number[SmsOnPowerBack], 1);
        QCOMPARE(values.number[RingOnPowerBack], 0);
        QCOMPARE(values.number[Capacity], 30);
        QCOMPARE(values.number[Actions], 0x0F);
        QCOMPARE(values.number[Ups2], 0);
        QCOMPARE(values.number[Ups3], 1);
        // The coded password at 537 is not turned back into text by parse.
        QVERIFY(values.text[DevicePassword].isEmpty());
    }

    void roundTripKeepsTheBytes()
    {
        const Packed out = packed(validValues());
        QVERIFY(out.result.ok);
        // Packing the parsed values with the same password reproduces the first 617 bytes exactly,
        // with the two stretches that realisticWritten zeroes written as zero.
        QCOMPARE(out.bytes, realisticWritten());
    }

    void allZeroBlock()
    {
        const Values values = parsed(QByteArray(1024, 0));
        for (Field field : {DeviceIP, SmtpServer, TrapAddress, SecureTrapAddress})
            QCOMPARE(values.text[field], QString("0.0.0.0"));
        for (Field field : {SecurityMac1, SecurityMac2, DeviceMac})
            QCOMPARE(values.text[field], QString("000000000000"));
        for (Field field : {StationName, Sender, SmsNumber1, TrapPassword})
            QVERIFY(values.text[field].isEmpty());
        QCOMPARE(values.text[FirmwareVersion], QString("0.0.0"));
        QCOMPARE(values.number[Actions], 0);
    }

    void shortBlockReadsAsZeros()
    {
        QByteArray block = realisticBlock();
        std::unique_ptr<unsigned char[]> in(new unsigned char[20]);
        std::copy(block.begin(), block.begin() + 20, in.get());
        // Only 20 bytes are given: the gateway at 8 to 11 lies wholly inside them, the name at 12
        // has only 8 of its bytes, and the SMTP server at 27 lies wholly past them, so it reads as
        // zeros.
        const Values values = parse(in.get(), 20);
        QCOMPARE(values.text[Gateway], QString("192.168.1.1"));
        // The name is cut where the received bytes end.
        QCOMPARE(values.text[StationName], QString("UPS-Room"));
        QCOMPARE(values.text[SmtpServer], QString("0.0.0.0"));
        QCOMPARE(values.text[FirmwareVersion], QString("0.0.0"));
    }

    void fullWidthTextsKeepTheirNeighbours()
    {
        QByteArray block = realisticBlock();
        // Each text fills its whole field with no zero byte: 15 bytes of name at 12 to 26, and 20
        // bytes of domain at 31 to 50. Byte 433 is set to the trap password's length, 10.
        putText(block, 12, "ABCDEFGHIJKLMNO");
        putText(block, 31, "abcdefghij.klmnopqrs");
        putText(block, 434, "0123456789");
        putBytes(block, 433, {10});
        const Values values = parsed(block);
        QCOMPARE(values.text[StationName], QString("ABCDEFGHIJKLMNO"));
        // The name stops at its width, so the SMTP address that starts at 27 is still read on its
        // own.
        QCOMPARE(values.text[SmtpServer], QString("192.168.1.5"));
        QCOMPARE(values.text[MailDomain], QString("abcdefghij.klmnopqrs"));
        QCOMPARE(values.text[Sender], QString("tolm@example.org"));
        QCOMPARE(values.text[TrapPassword], QString("0123456789"));

        const QByteArray bytes = packed(values).bytes;
        // Packing writes the full-width domain with no terminator; the next byte is the '<' that
        // opens Sender at 51.
        QCOMPARE(bytes.mid(31, 21), QByteArray("abcdefghij.klmnopqrs<"));
        // The length byte 10 comes first, then the ten characters, then the capacity byte 30
        // (0x1e) at 444.
        QCOMPARE(bytes.mid(433, 12), QByteArray("\x0a" "0123456789\x1e"));
        QCOMPARE(parsed(bytes.leftJustified(1024, '\0')).text[TrapPassword],
                 QString("0123456789"));
    }

    void emailFieldsRead_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        // Reading skips the first byte without checking it. The text then ends at the first '>' or
        // zero byte, or at the field's end, which leaves at most 19 characters.
        QTest::newRow("closed") << QByteArray("<a@b.c>\0\0", 9) << "a@b.c";
        QTest::newRow("text after the close") << QByteArray("<a@b.c>junk") << "a@b.c";
        QTest::newRow("no close, zero") << QByteArray("<a@b.c\0>x", 9) << "a@b.c";
        QTest::newRow("opening byte not checked") << QByteArray("Xa@b.c>") << "a@b.c";
        QTest::newRow("full width") << QByteArray("<abcdefghijklmnopqrs") << "abcdefghijklmnopqrs";
        QTest::newRow("empty") << QByteArray("<>") << "";
    }

    void emailFieldsRead()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QByteArray block = realisticBlock();
        // The whole 20-byte field is zeroed first, so that a shorter stored value does not end in
        // the fixture's old bytes.
        putText(block, 71, QByteArray(20, '\0'));
        putText(block, 71, stored);
        QCOMPARE(parsed(block).text[Recipient1], text);
        // The next field still starts at its own offset.
        QCOMPARE(parsed(block).text[Recipient2], QString("boss@example.org"));
    }

    void emailFieldsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Written form: '<', the text and '>', then zeros to 20 bytes. With 19 characters there is
        // no room for the '>'.
        QTest::newRow("17 characters") << "abcdefg@ijklmn.pq"
                                       << QByteArray("<abcdefg@ijklmn.pq>\0", 20);
        QTest::newRow("empty") << "" << QByteArray("<>").leftJustified(20, '\0');
        QTest::newRow("19 characters") << "abcdefg@ijklmn.pqrs"
                                       << QByteArray("<abcdefg@ijklmn.pqrs");
    }

    void emailFieldsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Values values = validValues();
        values.text[Sender] = text;
        const Packed out = packed(values);
        QVERIFY(out.result.ok);
        QCOMPARE(out.bytes.mid(51, 20), bytes);
        // Recipient1's opening '<' at 71 shows that the write stayed inside Sender's 20 bytes.
        QCOMPARE(out.bytes.mid(71, 1), QByteArray("<"));
    }

    void numbersAndFlags()
    {
        QByteArray block = realisticBlock();
        putBytes(block, 269, {2});      // not exactly 1: off
        // Capacity 150 and actions 0xF3; parsing keeps the capacity as it is but keeps only the
        // low four action bits, giving 0x03.
        putBytes(block, 444, {150, 0xF3});
        const Values values = parsed(block);
        QCOMPARE(values.number[SmsOnPowerBack], 0);
        QCOMPARE(values.number[Capacity], 150);
        QCOMPARE(values.number[Actions], 0x03);

        Values form = values;
        // 100 stands for what the form's spin box shows for 150.
        form.number[Capacity] = 100; // what the spin box makes of it
        const QByteArray bytes = packed(form).bytes;
        QCOMPARE(int(quint8(bytes[269])), 0);
        QCOMPARE(int(quint8(bytes[444])), 100);
        QCOMPARE(int(quint8(bytes[445])), 0x03);

        form.number[SmsOnPowerBack] = 1;
        form.number[Capacity] = 150;
        QCOMPARE(int(quint8(packed(form).bytes[269])), 1);
        // Pack itself also caps capacity, writing 100 for 150.
        QCOMPARE(int(quint8(packed(form).bytes[444])), 100);
    }

    void fifteenCharacterPassword()
    {
        const QString password = "ABCDEFGHIJKLMNO";
        const QByteArray bytes = packed(validValues(), password).bytes;
        // A 15-character password gives 20 coded bytes; the remaining 10 of the 30-byte field are
        // zero, and an empty password leaves all 30 zero.
        QCOMPARE(bytes.mid(537, 20), QByteArray("QUJDREVGR0hJSktMTU5P"));
        QCOMPARE(bytes.mid(557, 10), QByteArray(10, '\0'));
        QCOMPARE(packed(validValues(), QString()).bytes.mid(537, 30), QByteArray(30, '\0'));
    }

    void characterAboveLatin1()
    {
        Values values = validValues();
        // Characters above Latin-1 are written as zero bytes, so reading the block back stops at
        // them.
        values.text[StationName] = QString("UPS") + QChar(0x20AC) + "2";
        values.text[Sender] = QString("a") + QChar(0x0416) + "@b.c";
        const QByteArray bytes = packed(values).bytes;
        QCOMPARE(bytes.mid(12, 6), QByteArray("UPS\0" "2\0", 6));
        const Values back = parsed(bytes.leftJustified(1024, '\0'));
        QCOMPARE(back.text[StationName], QString("UPS"));
        QCOMPARE(back.text[Sender], QString("a"));
    }

    void writesNothingPastTheBlock()
    {
        // A buffer larger than the block keeps its fill after offset 616.
        std::unique_ptr<unsigned char[]> out(new unsigned char[1024]);
        std::fill(out.get(), out.get() + 1024, 0xEE);
        QByteArray block = realisticBlock();
        Values values = parsed(block);
        for (Field field : {SmsTextNoPower, SmsTextPower})
            values.text[field] = QString(300, QChar('x'));
        QVERIFY(pack(values, codedPassword(QString(40, QChar('p'))), out.get()).ok);
        for (int i = 617; i < 1024; ++i)
            QCOMPARE(int(out[i]), 0xEE);
        // Byte 268 is the last byte of the first SMS text (129 to 268), and the flag byte right
        // after it keeps its value 1.
        QCOMPARE(int(out[268]), int('x'));
        QCOMPARE(int(out[269]), 1);
        // A 40-character password's coded form is longer than the field, so only its first 30
        // bytes are written.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out.get()) + 537, 30),
                 QByteArray("cHBw").repeated(8).left(30));
    }

    void emailRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Empty text is accepted. Otherwise the rows require exactly one '@' and a '.' within the
        // first 19 characters; an '@' or '.' at index 19 or later is not looked at.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("plain") << "a@b.c" << true;
        QTest::newRow("full stop first") << ".a@b" << true;
        QTest::newRow("two at signs") << "a@b@c.d" << false;
        QTest::newRow("no full stop") << "a@b" << false;
        QTest::newRow("no at sign") << "a.b" << false;
        QTest::newRow("full stop past 19") << "abcdefghijklmnopq@s.u" << false;
        QTest::newRow("second at past 19") << "abcdefghij@kl.opqrs@u" << true;
    }

    void emailRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(emailAccepted(text), accepted);
    }

    void numberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("rejected");
        // holdsNumber accepts digits after an optional leading blank or '+'. The rows fit a rule
        // that rejects a number text shorter than nine characters, so "+38591123" passes with
        // eight digits, because the '+' makes nine characters; texts that are not numbers are
        // never rejected.
        QTest::newRow("nine digits") << "385911234" << true << false;
        QTest::newRow("eight digits") << "38591123" << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("letter") << "38591123a" << false << false;
        QTest::newRow("inner blank") << "3859 1234" << false << false;
        QTest::newRow("plus sign") << "+38591123" << true << false;
        QTest::newRow("leading blank") << " 38591123" << true << false;
        QTest::newRow("plus, short") << "+3859" << true << true;
        QTest::newRow("minus") << "-38591123" << false << false;
    }

    void numberRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, rejected);
        QCOMPARE(holdsNumber(text), number);
        QCOMPARE(numberRejected(text), rejected);
    }

    // Every check, with the first offset it leaves unwritten.
    void checks_data()
    {
        // row is the check number pack reports, focus the field it names, and unwritten the first
        // offset that must still hold the fill byte.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("unwritten");

        const QString ip = "You entered wrong IP address.";
        const QString mac = "You entered wrong MAC address.";
        const QString email = "You entered wrong email address.";
        const QString sms = "You entered wrong SMS number.";
        const QString ring = "You entered wrong Ring number.";
        const QString one = "You have to enter at least one number.";
        // "..." is an empty address as a masked field would show it.
        QTest::newRow("1") << 1 << int(DeviceIP) << "..." << int(DeviceIP) << ip << 0;
        QTest::newRow("2") << 2 << int(Netmask) << "255.255.256.0" << int(Netmask) << ip << 4;
        QTest::newRow("3") << 3 << int(Gateway) << "1.2.3" << int(Gateway) << ip << 8;
        QTest::newRow("4") << 4 << int(SmtpServer) << "..." << int(SmtpServer) << ip << 27;
        QTest::newRow("5") << 5 << int(Sender) << "a@b@c.d" << int(Sender) << email << 51;
        QTest::newRow("6") << 6 << int(Recipient1) << "nobody" << int(Recipient1) << email << 71;
        QTest::newRow("7") << 7 << int(Recipient2) << "x@y" << int(Recipient2) << email << 91;
        // The "at least one" check comes after both recipients are written, so 111 is the first
        // offset left unwritten.
        QTest::newRow("8") << 8 << int(Recipient1) << "" << int(Recipient1)
                           << "You have to enter at least one email address." << 111;
        QTest::newRow("9") << 9 << int(SmsNumber1) << "38591123" << int(SmsNumber1) << sms << 111;
        QTest::newRow("10") << 10 << int(SmsNumber2) << "1" << int(SmsNumber2) << sms << 120;
        // The SMS "at least one" check runs after SmsNumber1 is written at 111 but before
        // SmsNumber2, which is why 120 is left. The ring check in row 14 runs the same way at 419.
        QTest::newRow("11") << 11 << int(SmsNumber1) << "" << int(SmsNumber1) << one << 120;
        QTest::newRow("12") << 12 << int(RingNumber1) << "12345678" << int(RingNumber1) << ring
                            << 410;
        QTest::newRow("13") << 13 << int(RingNumber2) << "1234" << int(RingNumber2) << ring << 419;
        QTest::newRow("14") << 14 << int(RingNumber1) << "abc" << int(RingNumber1) << one << 419;
        QTest::newRow("15") << 15 << int(TrapAddress) << "..." << int(TrapAddress) << ip << 429;
        QTest::newRow("16") << 16 << int(SecurityMac1) << "" << int(SecurityMac1) << mac << 451;
        QTest::newRow("17") << 17 << int(SecurityIP1) << "..." << int(SecurityIP1) << ip << 457;
        QTest::newRow("18") << 18 << int(SecurityMac2) << "12:34" << int(SecurityMac2) << mac << 461;
        QTest::newRow("19") << 19 << int(SecurityIP2) << "300.1.1.1" << int(SecurityIP2) << ip << 467;
        QTest::newRow("20") << 20 << int(SecureTrapAddress) << "..." << int(SecureTrapAddress) << ip
                            << 472;
        QTest::newRow("21") << 21 << int(DeviceMac) << "" << int(DeviceMac) << mac << 487;
    }

    void checks()
    {
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, focus);
        QFETCH(QString, message);
        QFETCH(int, unwritten);

        Values values = validValues();
        values.text[field] = text;
        // The "at least one" rows need both fields of the pair empty.
        if (row == 8)
            values.text[Recipient2].clear();
        if (row == 11)
            values.text[SmsNumber2] = "38591123x";
        if (row == 14)
            values.text[RingNumber2].clear();

        // The fill byte 0xEE marks the offsets pack never touched.
        const Packed out = packed(values, blockfixture::Password, 0xEE);
        QVERIFY(!out.result.ok);
        QCOMPARE(out.result.row, row);
        QCOMPARE(int(out.result.focus), focus);
        QCOMPARE(QString(out.result.message), message);
        // Every field before the failing one was written (no value holds the
        // fill byte), nothing from it on.
        QVERIFY(!out.bytes.left(unwritten).contains(char(0xEE)));
        QCOMPARE(out.bytes.mid(unwritten), QByteArray(WrittenLength - unwritten, char(0xEE)));
    }

    // The recipients and numbers are checked only while their action is on;
    // unchecked, they are written as typed.
    void checksFollowTheActions()
    {
        Values values = validValues();
        values.text[Recipient1] = "nobody";
        values.text[Recipient2].clear();
        values.text[SmsNumber1] = "123";
        values.text[RingNumber1].clear();
        // With only action bit 0x08 on, neither the recipients nor the SMS and ring numbers are
        // checked.
        values.number[Actions] = 0x08;
        Packed out = packed(values);
        QVERIFY(out.result.ok);
        QCOMPARE(out.bytes.mid(71, 8), QByteArray("<nobody>"));
        QCOMPARE(out.bytes.mid(111, 9), QByteArray("123").leftJustified(9, '\0'));

        // A sender is checked whatever the actions.
        values.text[Sender] = "a@b";
        // An invalid sender fails as check 5 even so, while an empty sender passes.
        QCOMPARE(packed(values).result.row, 5);
        values.text[Sender].clear();
        QVERIFY(packed(values).result.ok);

        // A text that is no number counts as empty, and is written as typed.
        values.number[Actions] = 0x02;
        // SmsNumber1 is not a number and counts as empty, but the valid SmsNumber2 meets "at least
        // one".
        values.text[SmsNumber1] = "38591123a";
        values.text[SmsNumber2] = "385911234";
        out = packed(values);
        QVERIFY(out.result.ok);
        QCOMPARE(out.bytes.mid(111, 9), QByteArray("38591123a"));

        // One recipient in either field is enough.
        values.number[Actions] = 0x01;
        values.text[Recipient1].clear();
        values.text[Recipient2] = "x@y.z";
        // Under bit 0x01 the cleared ring numbers are not checked either, so only the recipients
        // decide the result.
        QVERIFY(packed(values).result.ok);
    }
};

TOLM_TEST_CLASS(TestConfigBlock)
#include "tst_configblock.moc"
