#ifndef SIMARRIVAL_H
#define SIMARRIVAL_H

#include <QtGlobal>

class QUdpSocket;

// When a datagram arrived, as the kernel saw it, so that the times a device
// records do not depend on when its thread got round to reading.

// Milliseconds on the monotonic clock, as QElapsedTimer::msecsSinceReference().
qint64 simNowMs();
// Makes the kernel note the arrival time of the socket's datagrams.
void simStampArrivals(QUdpSocket *socket);
// The arrival time of the datagram last read from the socket, on the
// monotonic clock; the time now where the kernel has none.
qint64 simArrivalMs(QUdpSocket *socket);

#endif
