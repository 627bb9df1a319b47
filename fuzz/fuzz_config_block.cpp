// A configuration block as the device sends it, parsed into the form's
// values and packed back into the block the configurator writes.
//
// Input: up to 1024 bytes of block; bytes after them are the password the
// dialog holds, one Latin-1 character per byte.

#include "configblock.h"
#include "fuzzcheck.h"
#include "texthelpers.h"

#include <algorithm>
#include <vector>

using namespace configblock;

namespace {

QByteArray coded(const QString &password)
{
    std::vector<unsigned char> text(4 * ((password.size() + 2) / 3));
    const int length = sifrpass(password, text.data());
    FUZZ_CHECK(length == int(text.size()));
    return QByteArray(reinterpret_cast<const char *>(text.data()), length);
}

// A block just received packs back to the same values, except the capacity,
// which the form holds to 0..100, and the firmware version, never written.
void checkRoundTrip(const Values &before, const unsigned char *packed)
{
    const Values after = parse(packed, WrittenLength);
    for (const FieldLayout &row : Layout) {
        const Field field = row.field;
        if (field == FirmwareVersion)
            continue;
        FUZZ_CHECK(after.text[field] == before.text[field]);
        const int expected = field == Capacity ? std::min(before.number[field], 100)
                                               : before.number[field];
        FUZZ_CHECK(after.number[field] == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int blockSize = int(std::min<size_t>(size, ReceivedLength));
    const Values values = parse(data, blockSize);
    for (const FieldLayout &row : Layout) {
        if (row.encoding == Encoding::Text || row.encoding == Encoding::Number
            || row.encoding == Encoding::Email || row.encoding == Encoding::CountedText) {
            // The e-mail's opening byte and the password's length byte
            // are no characters of the text.
            const bool leadingByte =
                row.encoding == Encoding::Email || row.encoding == Encoding::CountedText;
            const QString &text = values.text[row.field];
            FUZZ_CHECK(text.size() <= row.width - (leadingByte ? 1 : 0));
            FUZZ_CHECK(!text.contains(QChar(0)));
        }
    }

    const QString password = QString::fromLatin1(reinterpret_cast<const char *>(data) + blockSize,
                                                 qsizetype(size) - blockSize);
    const QByteArray codedPassword = coded(password);
    // Exactly the written length, so a write past it is caught.
    std::vector<unsigned char> packed(WrittenLength, 0);
    const PackResult result = pack(values, codedPassword, packed.data());
    if (!result.ok) {
        // Received addresses and MAC addresses always read back; only the
        // e-mail and number rules can refuse what the device sent.
        FUZZ_CHECK(result.row >= 5 && result.row <= 14);
        FUZZ_CHECK(result.message != nullptr);
        return 0;
    }

    checkRoundTrip(values, packed.data());
    for (int i = 0; i < 30; ++i) {
        const unsigned char expected = i < codedPassword.size() ? uchar(codedPassword[i]) : 0;
        FUZZ_CHECK(packed[537 + i] == expected);
    }
    FUZZ_CHECK(std::all_of(packed.begin() + 493, packed.begin() + 537, [](int b) { return !b; }));
    FUZZ_CHECK(std::all_of(packed.begin() + 567, packed.end(), [](int b) { return !b; }));
    for (int offset : {51, 71, 91})
        FUZZ_CHECK(packed[offset] == 0x3C);
    return 0;
}
