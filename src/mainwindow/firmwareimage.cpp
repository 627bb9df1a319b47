/*
 * Checks a firmware image and builds the upload frames from it. checkFile runs the signature,
 * checksum and declared-length tests in turn; the start request and chunk frames copy header
 * fields and data from the image into fixed positions. The reply helpers sort the device's answers
 * into result codes.
 */
#include "firmwareimage.h"

#include "deviceframe.h"

#include <algorithm>

namespace firmware {

bool fitsImage(qint64 fileSize)
{
    return fileSize <= ImageCapacity;
}

bool hasSignature(const unsigned char *image)
{
    return image[0] == 0x76 && image[1] == 5;
}

quint16 checksum(const unsigned char *image, int size)
{
    quint32 sum = 0;
    // Bytes 6 and 7 hold the stored checksum and are left out. The 32-bit sum is cut to 16 bits,
    // so a sum of 70000 gives 4464.
    for (int i = 0; i < size; ++i)
        if (i != 6 && i != 7)
            sum += image[i];
    return quint16(sum);
}

quint16 storedChecksum(const unsigned char *image)
{
    return quint16(image[6] << 8 | image[7]);
}

QString versionText(const unsigned char *image)
{
    return QString("%1.%2.%3").arg(image[2]).arg(image[3]).arg(image[4]);
}

qint32 dataLength(const unsigned char *image)
{
    return qint32(quint32(image[8]) << 24 | quint32(image[9]) << 16 | quint32(image[10]) << 8
                  | quint32(image[11]));
}

bool fitsChunks(qint32 dataLength)
{
    // Read unsigned, a negative length is above the limit of 255 × 1024 = 261120 and fails.
    return quint32(dataLength) <= quint32(MaxChunks) * ChunkSize;
}

FileCheck checkFile(const unsigned char *image, int size)
{
    if (!hasSignature(image))
        return FileCheck::BadSignature;
    if (checksum(image, size) != storedChecksum(image))
        return FileCheck::BadChecksum;
    if (!fitsChunks(dataLength(image)))
        return FileCheck::TooMuchData;
    return FileCheck::Valid;
}

int chunkCount(qint32 dataLength)
{
    // The limit of 261120 bytes gives 261120 / 1029 + 1 = 254.
    return dataLength / frame::ChunkLength + 1;
}

void putStartRequest(unsigned char *frame, const unsigned char *image, const QString &password)
{
    frame::putHeader(frame, 6, 0, 1);
    frame::putPassword(frame, password, frame::PasswordForm::Whole);
    frame[33] = image[5];
    std::copy_n(image + 2, 3, frame + 34);
    std::copy_n(image + 8, 4, frame + 37);
}

void putChunk(unsigned char *frame, const unsigned char *image, int chunk)
{
    frame::putHeader(frame, 6, 0, 1);
    frame[3] = static_cast<unsigned char>(chunk);
    frame[4] = 0x17;
    // Chunk n starts at 12 + 1024 × n. Chunk 254, the last one sent, ends at byte 261132, inside
    // ImageCapacity.
    std::copy_n(image + HeaderLength + chunk * ChunkSize, ChunkSize, frame + 5);
}

int chunkReplyCode(const unsigned char *reply)
{
    // A chunk reply starts 6, 0, 2 and has 0x17 at byte 4; its code is byte 5.
    if (!frame::startsWith(reply, {6, 0, 2}) || reply[4] != 0x17)
        return -1;
    return reply[5];
}

StartAnswer startAnswer(const unsigned char *reply, bool got)
{
    // The tests run in this order, so a wrong-password or refusal reply is recognised even when
    // got is false.
    if (frame::isWrongPassword(reply, 6, 0, 1))
        return StartAnswer::WrongPassword;
    if (frame::startsWith(reply, {6, 0, 3, 0x76}))
        return StartAnswer::Refused;
    if (!got)
        return StartAnswer::NoAnswer;
    if (frame::startsWith(reply, {6, 0, 2}))
        return StartAnswer::Accepted;
    return StartAnswer::Other;
}

} // namespace firmware
