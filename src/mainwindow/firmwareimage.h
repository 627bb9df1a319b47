#ifndef FIRMWAREIMAGE_H
#define FIRMWAREIMAGE_H

#include <QString>

// The firmware file: a 12-byte header (signature 0x76 5, three version
// bytes, a byte for the device, a 16-bit checksum, a 32-bit data length,
// numbers high byte first) followed by the data, sent in 1024-byte chunks.
namespace firmware {

// The image buffer; chunk data past the file's end is zeros.
constexpr int ImageCapacity = 328704;
constexpr int HeaderLength = 12;
constexpr int ChunkSize = 1024;
constexpr int MaxChunks = 255;

// Result codes of a chunk reply.
enum ChunkCode : unsigned char {
    Acknowledged = 5,
    WrongDevice = 0x76,
    Blocked = 0x17,
    Complete = 0x49,
    CrcError = 0x62,
};

// A larger file is no firmware this device can take: it must not be read
// or summed past the image buffer.
bool fitsImage(qint64 fileSize);
bool hasSignature(const unsigned char *image);
// The sum of every byte of the file but bytes 6 and 7, modulo 65536.
quint16 checksum(const unsigned char *image, int size);
quint16 storedChecksum(const unsigned char *image);
QString versionText(const unsigned char *image);
qint32 dataLength(const unsigned char *image);

// Whether the data length the header declares goes out whole in the
// chunks an upload sends (the length read unsigned).
bool fitsChunks(qint32 dataLength);

// The checks of a file read into the image buffer, in the order they run.
// A file that declares more data than the chunks carry would reach the
// device in part.
enum class FileCheck { Valid, BadSignature, BadChecksum, TooMuchData };
FileCheck checkFile(const unsigned char *image, int size);
// The progress bar counts in frames of 1029 bytes, not in 1024-byte chunks.
int chunkCount(qint32 dataLength);

// Start request: password text from byte 3, image byte 5 at 33, the version
// at 34 to 36 and the data length at 37 to 40.
void putStartRequest(unsigned char *frame, const unsigned char *image, const QString &password);
// Chunk frame: the chunk number's low byte at 3, 0x17 at 4, the data from 5.
void putChunk(unsigned char *frame, const unsigned char *image, int chunk);
// The result code of a chunk reply (as read, less its last three bytes), or
// -1 when it is no chunk reply.
int chunkReplyCode(const unsigned char *reply);

// What the answer to the start request says; got is false when nothing was
// read (the reply buffer then holds zeros).
enum class StartAnswer { WrongPassword, Refused, NoAnswer, Accepted, Other };
StartAnswer startAnswer(const unsigned char *reply, bool got);

} // namespace firmware

#endif
