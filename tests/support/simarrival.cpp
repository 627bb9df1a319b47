#include "simarrival.h"

#include <QElapsedTimer>
#include <QUdpSocket>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <time.h>

qint64 simNowMs()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

void simStampArrivals(QUdpSocket *socket)
{
    // The first request turns the stamps on; it has none to give yet.
    timeval stamp{};
    ::ioctl(int(socket->socketDescriptor()), SIOCGSTAMP, &stamp);
}

qint64 simArrivalMs(QUdpSocket *socket)
{
    const qint64 now = simNowMs();
    timeval stamp{};
    timespec real{};
    if (::ioctl(int(socket->socketDescriptor()), SIOCGSTAMP, &stamp) != 0
        || ::clock_gettime(CLOCK_REALTIME, &real) != 0)
        return now;
    // The stamp is on the wall clock: its age carries over to the monotonic one.
    const qint64 ageUs = (qint64(real.tv_sec) - stamp.tv_sec) * 1000000
        + (real.tv_nsec / 1000 - stamp.tv_usec);
    return now - qMax<qint64>(0, ageUs / 1000);
}
