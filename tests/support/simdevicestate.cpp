/*
 * Builds the starting state of a simulated device and renders its 1024-byte configuration block
 * from the state's fields. initial fills in the address, name, serial, password, clock and status,
 * then calls makeConfigBlock and copies the result into defaults, so restoring defaults brings
 * back the starting block. The helpers write each field at a fixed offset, fitted to a fixed
 * width. setPassword keeps passwordText and the block's password field in step.
 */
#include "simdevicestate.h"

#include "simbytes.h"

#include <QDateTime>

namespace {

void put(QByteArray &block, int offset, const QByteArray &bytes, int width)
{
    // Overwrites the width bytes starting at offset with the fitted bytes, in place.
    block.replace(offset, width, simFitted(bytes, width));
}

void putAddress(QByteArray &block, int offset, const QHostAddress &address)
{
    const quint32 value = address.toIPv4Address();
    put(block, offset,
        simBytes({int(value >> 24), int(value >> 16), int(value >> 8), int(value)}), 4);
}

// E-mail fields keep an opening '<' before and a closing '>' after the text.
void putEmail(QByteArray &block, int offset, const QByteArray &text)
{
    block[offset - 1] = '<';
    put(block, offset, text + '>', 19);
}

} // namespace

SimDeviceState SimDeviceState::initial(const QHostAddress &address, int number)
{
    SimDeviceState state;
    state.address = address;
    // The name is built from the device number.
    state.name = QStringLiteral("Tolm-%1").arg(number).toLatin1();
    // The last two bytes hold the number, high byte then low, so each device gets its own serial.
    state.serial = simBytes({0x00, 0x1A, 0xB0, 0x05, number >> 8, number});
    state.passwordText = simPasswordText(QStringLiteral("tolm"));
    state.clock = simDeviceTime(QDateTime(QDate(2024, 5, 17), QTime(12, 30, 0)));
    state.status = simBytes({1, 1, 0, 0, 1, 1});
    state.config = state.makeConfigBlock();
    state.defaults = state.config;
    return state;
}

QByteArray SimDeviceState::makeConfigBlock() const
{
    // Zero-filled, so every field not written below stays zero.
    QByteArray block(kSimConfigSize, '\0');
    putAddress(block, 0, address);
    putAddress(block, 4, QHostAddress(QStringLiteral("255.255.255.0")));
    putAddress(block, 8, QHostAddress(QStringLiteral("127.0.0.1")));
    put(block, 12, name, 15);
    putAddress(block, 27, QHostAddress(QStringLiteral("127.0.0.1")));
    put(block, 31, "example.com", 20);
    putEmail(block, 52, "ups@example.com");
    putEmail(block, 72, "admin@example.com");
    putEmail(block, 92, "");
    put(block, 111, "123456789", 9);
    put(block, 129, "Power failure", 140);
    block[269] = 1;
    put(block, 270, "Power restored", 140);
    put(block, 410, "987654321", 9);
    putAddress(block, 429, QHostAddress(QStringLiteral("127.0.0.1")));
    block[433] = 6;
    put(block, 434, "public", 10);
    block[444] = 30;    // battery percentage that triggers the actions
    block[445] = 0x01;  // send e-mail
    put(block, 487, serial, 6);
    // Uses the same offset and width as setPassword and the write-configuration reply.
    put(block, kSimConfigPasswordOffset, passwordText, kSimConfigPasswordWidth);
    put(block, 623, simBytes({1, 2, 3}), 3);  // firmware version
    return block;
}

void SimDeviceState::setPassword(const QString &password)
{
    passwordText = simPasswordText(password);
    // The block is updated too, so a configuration read afterwards shows the new password.
    put(config, kSimConfigPasswordOffset, passwordText, kSimConfigPasswordWidth);
}
