// Text typed by the user or taken from a received block, through the
// address and password helpers: StrToIP, StrToMAC, sifrpass and the three
// password forms of a request.
//
// Input: any bytes, read as Latin-1, as UTF-8 and as raw UTF-16 (so that
// characters above 0xFF and lone surrogates come through too).

#include "deviceframe.h"
#include "fuzzcheck.h"
#include "texthelpers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr unsigned char Untouched = 0xA5;

void checkAddress(const QString &text)
{
    unsigned char ip[4];
    std::fill_n(ip, 4, Untouched);
    if (!StrToIP(text, ip)) {
        FUZZ_CHECK(std::all_of(ip, ip + 4, [](unsigned char b) { return b == Untouched; }));
        return;
    }
    // What parsed reads back the same from its dotted text.
    const QString dotted = QString("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
    unsigned char again[4] = {};
    FUZZ_CHECK(StrToIP(dotted, again) && std::equal(ip, ip + 4, again));
    unsigned char back[4] = {};
    LongToIP(IPToLong(ip), back);
    FUZZ_CHECK(std::equal(ip, ip + 4, back));
}

void checkMac(const QString &text)
{
    unsigned char mac[6];
    std::fill_n(mac, 6, Untouched);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    FUZZ_CHECK(StrToMAC(text, mac) == ok);
    if (!ok) {
        FUZZ_CHECK(std::all_of(mac, mac + 6, [](unsigned char b) { return b == Untouched; }));
        return;
    }
    for (int i = 0; i < 6; ++i)
        FUZZ_CHECK(mac[i] == static_cast<unsigned char>(value >> (8 * (5 - i))));
}

void checkPassword(const QString &password)
{
    const int length = int(password.size());
    // Exactly the room the encoder promises to need.
    std::vector<unsigned char> out(4 * ((length + 2) / 3));
    const int written = sifrpass(password, out.data());
    FUZZ_CHECK(written == int(out.size()));

    QByteArray bytes;
    for (QChar c : password)
        bytes += char(latin1Byte(c));
    const QByteArray standard = bytes.toBase64();
    const QByteArray text(reinterpret_cast<const char *>(out.data()), written);
    // Whole groups are standard Base64; only a short last group differs, and
    // only in the bits standard Base64 leaves zero, never in its padding.
    const int whole = 4 * (length / 3);
    FUZZ_CHECK(text.left(whole) == standard.left(whole));
    FUZZ_CHECK(text.size() == standard.size());
    const int padding = (3 - length % 3) % 3;
    FUZZ_CHECK(text.count('=') == padding && standard.count('=') == padding);
    if (length <= 2)
        FUZZ_CHECK(text == standard);

    // The prompts take at most 15 characters; a request is built in a
    // 2048-byte buffer.
    if (length > 15)
        return;
    const int cut = text.contains('=') ? int(text.indexOf('=')) : written;
    const struct {
        frame::PasswordForm form;
        int count;
    } forms[] = {{frame::PasswordForm::Whole, written},
                 {frame::PasswordForm::Field, std::min(written, 30)},
                 {frame::PasswordForm::Cut, cut}};
    for (const auto &f : forms) {
        std::array<unsigned char, 2048> request{};
        FUZZ_CHECK(frame::putPassword(request.data(), password, f.form) == f.count);
        FUZZ_CHECK(std::equal(request.begin() + 3, request.begin() + 3 + f.count, text.begin()));
        FUZZ_CHECK(std::all_of(request.begin() + 3 + f.count, request.end(),
                               [](unsigned char b) { return b == 0; }));
    }
}

void checkText(const QString &text)
{
    checkAddress(text);
    checkMac(text);
    checkPassword(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *chars = reinterpret_cast<const char *>(data);
    checkText(QString::fromLatin1(chars, qsizetype(size)));
    checkText(QString::fromUtf8(chars, qsizetype(size)));
    QString utf16;
    for (size_t i = 0; i + 1 < size; i += 2)
        utf16 += QChar(char16_t(data[i] << 8 | data[i + 1]));
    checkText(utf16);
    return 0;
}
