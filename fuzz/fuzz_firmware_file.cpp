// A firmware file read into the image buffer: the size limit, the signature
// and checksum checks, then, with the signature and the sum made to fit so
// that every input gets that far, the data length check, the version, the
// start request and every chunk frame an upload can send.
//
// Input: three bytes giving the file's size, high byte first (so that files
// of any size up to and past the buffer cost no long inputs), then the
// file's first bytes; the rest of the file is zeros.

#include "deviceframe.h"
#include "firmwareimage.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

using namespace firmware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const qint64 fileSize = qint64(data[0]) << 16 | qint64(data[1]) << 8 | data[2];
    if (!fitsImage(fileSize)) {
        FUZZ_CHECK(fileSize > ImageCapacity);
        return 0;
    }

    // The buffer is exactly the image's size, so a read past it is caught.
    std::vector<unsigned char> image(ImageCapacity, 0);
    std::copy_n(data + 3, std::min<size_t>(size - 3, size_t(fileSize)), image.begin());

    const FileCheck check = checkFile(image.data(), int(fileSize));
    if (!hasSignature(image.data())) {
        FUZZ_CHECK(check == FileCheck::BadSignature);
    } else {
        const quint32 sum = std::accumulate(image.begin(), image.begin() + fileSize, 0u)
            - (fileSize > 6 ? image[6] : 0) - (fileSize > 7 ? image[7] : 0);
        FUZZ_CHECK((check == FileCheck::BadChecksum)
                   == (quint16(sum) != storedChecksum(image.data())));
    }

    // The sum's own bytes must lie in the file for it to be made to fit.
    if (fileSize < 8)
        return 0;
    image[0] = 0x76;
    image[1] = 5;
    const quint16 sum = checksum(image.data(), int(fileSize));
    image[6] = quint8(sum >> 8);
    image[7] = quint8(sum);
    const qint32 length = dataLength(image.data());
    const bool whole = quint32(length) <= quint32(MaxChunks) * ChunkSize;
    FUZZ_CHECK(fitsChunks(length) == whole);
    FUZZ_CHECK(checkFile(image.data(), int(fileSize))
               == (whole ? FileCheck::Valid : FileCheck::TooMuchData));

    const QString version = versionText(image.data());
    FUZZ_CHECK(version.count('.') == 2 && version.size() <= 11);
    chunkCount(length);

    std::array<unsigned char, 2048> request{};
    putStartRequest(request.data(), image.data(), QStringLiteral("abcdefghijklmno"));
    FUZZ_CHECK(request[33] == image[5]);
    FUZZ_CHECK(std::equal(request.begin() + 34, request.begin() + 37, image.begin() + 2));
    FUZZ_CHECK(std::equal(request.begin() + 37, request.begin() + 41, image.begin() + 8));
    if (!whole)
        return 0;

    // The chunks carry the image from byte 12 on, every declared byte among
    // them.
    std::vector<unsigned char> chunk(frame::ChunkLength);
    for (int number = 0; number < MaxChunks; ++number) {
        std::fill(chunk.begin(), chunk.end(), 0);
        putChunk(chunk.data(), image.data(), number);
        FUZZ_CHECK(chunk[3] == number && chunk[4] == 0x17);
        FUZZ_CHECK(std::equal(chunk.begin() + 5, chunk.end(),
                              image.begin() + HeaderLength + number * ChunkSize));
    }
    return 0;
}
