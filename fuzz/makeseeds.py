#!/usr/bin/env python3
"""Writes the small seed inputs of the fuzz targets into corpus/<target>/.

Run it from anywhere; it only adds or overwrites the seed-* files, so inputs
that fuzzing found and that were merged in stay.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'seed-' + name), 'wb') as f:
        f.write(bytes(data))


def fit(data, size):
    return bytes(data[:size]) + bytes(max(0, size - len(data)))


TRAILER = b'\xaa\xbb\xcc'

# Discovery replies as a device sends them, and near misses.
def discovery(ip, serial, name, power, events):
    return (b'\x49\0\0' + bytes(ip) + bytes(serial) + fit(name, 15)
            + bytes([power]) + struct.pack('>H', events))

write('discovery_reply', 'device', fit(discovery([192, 168, 1, 5], [0, 0x1a, 0xb0, 5, 0xff, 0x10],
                                                 b'UPS room', 0, 258), 64))
write('discovery_reply', 'full-name', discovery([10, 0, 0, 255], [1] * 6, b'ABCDEFGHIJKLMNO', 2, 65535))
write('discovery_reply', 'latin1-name', discovery([0, 0, 0, 0], [0] * 6, b'\xe9t\xe9\xff', 1, 0))
write('discovery_reply', 'short', b'\x49\0\0\x7f\0')
write('discovery_reply', 'other', b'\x01\0\x02' + bytes(20))
# The 31 bytes that are read make the shortest reply; one byte fewer is none.
write('discovery_reply', 'whole', discovery([10, 0, 0, 7], [2] * 6, b'Edge', 0, 1) + TRAILER)
write('discovery_reply', 'cut-trailer', discovery([10, 0, 0, 7], [2] * 6, b'Edge', 0, 1) + TRAILER[:2])
write('discovery_reply', 'bare', discovery([10, 0, 0, 7], [2] * 6, b'Edge', 0, 1))
write('discovery_reply', 'cut', discovery([10, 0, 0, 7], [2] * 6, b'Edge', 0, 1)[:30])


# Configuration blocks: a plausible one, an empty one and one with every
# text field full and no zero byte anywhere.
def config_block():
    block = bytearray(1024)
    def put(offset, data):
        block[offset:offset + len(data)] = data
    put(0, [192, 168, 1, 10]); put(4, [255, 255, 255, 0]); put(8, [192, 168, 1, 1])
    put(12, b'Station'); put(27, [10, 0, 0, 2]); put(31, b'example.com')
    put(51, b'<ups@example.com>'); put(71, b'<admin@example.com>'); put(91, b'<')
    put(111, b'123456789'); put(129, b'Power lost'); put(269, [1]); put(270, b'Power back')
    put(410, b'987654321'); put(429, [10, 0, 0, 3]); put(433, [6]); put(434, b'public')
    put(444, [40]); put(445, [0x0f]); put(446, [1, 1, 0, 2, 1])
    put(451, [0, 0x11, 0xaa, 0xbb, 0xcc, 0xdd]); put(457, [10, 0, 0, 4])
    put(471, [1]); put(472, [10, 0, 0, 5]); put(476, [10]); put(477, b'0123456789')
    put(487, [0, 1, 2, 3, 4, 5]); put(623, [2, 1, 7])
    return bytes(block)

write('config_block', 'plausible', config_block() + b'tolm5')
write('config_block', 'empty', bytes(1024))
write('config_block', 'all-full', b'\x7a' * 1024 + b'abcdefghijklmno')
write('config_block', 'short', config_block()[:100])


# Log records: ordinary, empty, out of range.
def record(y, mo, d, wd, h, mi, s, message):
    return bytes([y, mo, d, wd, h, mi, s]) + fit(message, 63)

write('log_record', 'ordinary', record(5, 3, 7, 1, 9, 5, 2, b'Power failure on UPS1'))
write('log_record', 'out-of-range', record(100, 13, 31, 7, 24, 60, 60, b'\xe9' * 63))
write('log_record', 'february', record(5, 2, 30, 0, 0, 0, 0, b'x') + record(4, 2, 30, 6, 23, 59, 59, b''))
write('log_record', 'empty-slot', record(5, 0, 7, 1, 9, 5, 2, b'month 0') + record(5, 3, 0, 1, 9, 5, 2, b'day 0'))
write('log_record', 'partial', record(24, 5, 17, 5, 12, 30, 0, b'tail')[:20])


# Monitor replies: length-prefixed datagrams, the status reply first.
def datagram(content):
    data = content + TRAILER
    return bytes([len(data)]) + data

def record_reply(index, log, rec):
    return datagram(bytes([5, 0, 1, index, log]) + rec)

status = datagram(bytes([5, 1, 1, 2, 4, 1, 0, 1, 0, 1, 1]))
write('monitor_reply', 'three-logs', status
      + record_reply(0, 0, record(24, 5, 1, 3, 10, 0, 0, b'UPS1 on battery'))
      + record_reply(1, 1, record(24, 5, 1, 3, 10, 1, 0, b'login from 10.0.0.9'))
      + record_reply(2, 2, record(24, 5, 1, 3, 10, 2, 0, b'bad password'))
      + record_reply(3, 7, record(24, 5, 1, 3, 10, 3, 0, b'no log')))
write('monitor_reply', 'wrong-password', datagram(bytes([5, 1, 1, 4])))
write('monitor_reply', 'many-offered', datagram(bytes([5, 1, 1, 2, 255, 1, 1, 1, 1, 1, 1]))
      + b''.join(record_reply(i, 1, record(24, 5, 1, 3, 10, i % 60, 0, b'login'))
                 for i in range(12)))
write('monitor_reply', 'short-status', datagram(bytes([5, 1, 1, 2])))
write('monitor_reply', 'cut-record', status
      + datagram((bytes([5, 0, 1, 0, 0]) + record(24, 5, 1, 3, 10, 0, 0, b'cut'))[:-1])
      + record_reply(1, 0, record(24, 5, 1, 3, 10, 1, 0, b'whole')))


# Replies to the commands.
for name, content in [
        ('done', [1, 0, 2]), ('config', [1, 0, 2] + [7] * 40),
        ('wrong-password', [1, 0, 1, 4]), ('write-refused', [1, 0, 9, 4]),
        ('clock', [1, 0, 2, 24, 5, 17, 9, 12, 30, 0]), ('new-ip', [3, 0, 2]),
        ('status', [5, 1, 1, 2, 3, 1, 0, 1, 0, 1, 1]), ('record', [5, 0, 1, 0, 2] + [1] * 70),
        ('start-refused', [6, 0, 3, 0x76]), ('chunk-ack', [6, 0, 2, 0, 0x17, 5]),
        ('chunk-complete', [6, 0, 2, 9, 0x17, 0x49]), ('discovery', [0x49, 0, 0, 127, 0, 0, 2])]:
    write('reply_tests', name, bytes(content) + TRAILER)
write('reply_tests', 'config-whole', bytes([1, 0, 2]) + bytes(range(256)) * 4 + TRAILER)
write('reply_tests', 'clock-cut', bytes([1, 0, 2, 24, 5, 17, 9, 12, 30]) + TRAILER)
write('reply_tests', 'empty', b'')
write('reply_tests', 'trailer-only', TRAILER)


# Firmware files: three bytes of file size, then the file's first bytes.
def firmware(data, length, size=None, sum_fix=0):
    header = bytearray([0x76, 5, 1, 2, 10, 0xa7, 0, 0]) + struct.pack('>I', length)
    body = header + data
    total = sum(body) - body[6] - body[7] + sum_fix
    body[6:8] = struct.pack('>H', total & 0xffff)
    size = len(body) if size is None else size
    return struct.pack('>I', size)[1:] + bytes(body)

write('firmware_file', 'small', firmware(bytes(range(1, 200)), 199))
write('firmware_file', 'bad-sum', firmware(bytes(range(1, 50)), 49, sum_fix=1))
write('firmware_file', 'bad-signature', b'\0\0\x10' + b'\x76\x06' + bytes(14))
write('firmware_file', 'full-buffer', firmware(b'\x01' * 64, 328692, size=328704))
write('firmware_file', 'too-large', firmware(b'', 0, size=328705))
write('firmware_file', 'negative-length', firmware(b'\x02' * 8, 0x80000000))
write('firmware_file', 'length-255-chunks', firmware(b'\x03' * 16, 255 * 1024))
write('firmware_file', 'length-past-255-chunks', firmware(b'\x03' * 16, 255 * 1024 + 1))

# Texts: addresses, MAC addresses and passwords, good and bad.
for name, text in [
        ('ip', b'192.168.0.1'), ('ip-256', b'10.0.0.256'), ('ip-dots', b'...'),
        ('ip-skip', b'0001x2.3.4'), ('ip-tail', b'1.2.3.0012x'), ('ip-five', b'1.2.3.4.5'),
        ('mac', b'0A1B2C3D4E5F'), ('mac-long', b'FFFFFFFFFFFFFFFFF'), ('mac-bad', b'0g'),
        ('pass-14', b'abcdefghijklmn'), ('pass-15', b'abcdefghijklmno'), ('pass-4', b'tolm'),
        ('latin1', b'\xe9\xff\x80'), ('utf16-high', b'\x01\x00\xd8\x00\x00\x41')]:
    write('text_helpers', name, text)
write('text_helpers', 'empty', b'')
