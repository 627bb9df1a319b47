#ifndef SIMDEVICESTATE_H
#define SIMDEVICESTATE_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>

// Sizes and offsets the device works with.
constexpr int kSimConfigSize = 1024;        // block as the device sends it
constexpr int kSimConfigWrittenSize = 617;  // block as the configurator writes it
constexpr int kSimConfigPasswordOffset = 537;
constexpr int kSimConfigPasswordWidth = 30;
constexpr int kSimClockSize = 7;
constexpr int kSimStatusSize = 6;
constexpr int kSimLogRecordSize = 70;
constexpr int kSimChunkSize = 1024;

// One entry of the device's logs: log type 0 UPS, 1 successful logins,
// 2 failed logins (other values are sent as given).
struct SimLogEntry {
    quint8 type = 0;
    QByteArray record;  // 70 bytes
};

// One firmware chunk frame as the device received it.
struct SimChunk {
    int number = 0;
    QByteArray data;  // 1024 bytes
};

// How the device answers a firmware start.
enum class SimFirmwareStart {
    Accept,         // 6,0,2 when the password is right, else 6,0,1,4
    WrongPassword,  // 6,0,1,4 whatever the password
    Refuse,         // 6,0,3,0x76: the file is not for this device
};

// Everything one simulated device knows. SimDevice guards it with a mutex;
// simAnswer reads and changes it.
struct SimDeviceState {
    QHostAddress address;
    QByteArray name;           // Latin-1, at most 15 bytes
    QByteArray serial;         // 6 bytes
    quint8 powerFlag = 0;      // 0 on mains, anything else on battery
    quint16 eventCount = 0;
    QByteArray passwordText;   // the Base64 form the configurator sends
    QByteArray config;         // 1024 bytes
    QByteArray defaults;       // 1024 bytes, loaded by restore defaults
    QByteArray clock;          // 7 bytes
    QByteArray status;         // 6 bytes
    QList<SimLogEntry> logs;
    int reportedRecordCount = -1;  // -1: the number of log entries
    int recordIndexByte = -1;      // byte 3 of every record reply; -1: the index asked
    QByteArray newIp;          // 4 bytes once a new-IP request came
    SimFirmwareStart firmwareStart = SimFirmwareStart::Accept;
    // Result code for the n-th chunk frame after a start; past the end the
    // last code repeats. Empty: acknowledge (5) until the chunks cover the
    // announced length, then answer 0x49 (complete).
    QList<quint8> chunkCodes;
    quint32 firmwareLength = 0;  // data length of the last accepted start
    QList<SimChunk> chunks;      // chunk frames since the last accepted start

    // The state of the device numbered `number` (1, 2, …) at `address`.
    static SimDeviceState initial(const QHostAddress &address, int number);
    // A plausible configuration block for the current fields.
    QByteArray makeConfigBlock() const;
    // Stores the Base64 form and puts it in the block's password field.
    void setPassword(const QString &password);
};

#endif
