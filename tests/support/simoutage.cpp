#include "simoutage.h"

#include <QFile>
#include <QProcess>

namespace {

// True when this process's network namespace has no interface but loopback.
bool onlyLoopback()
{
    QFile devices("/proc/net/dev");
    if (!devices.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : devices.readAll().split('\n')) {
        const int colon = line.indexOf(':');
        if (colon >= 0 && line.left(colon).trimmed() != "lo")
            return false;
    }
    return true;
}

} // namespace

SimOutage::SimOutage(const QHostAddress &address) : m_address(address) {}

SimOutage::~SimOutage()
{
    end();
}

bool SimOutage::start()
{
    if (m_on)
        return true;
    if (!onlyLoopback()) {
        qWarning("SimOutage: the namespace has more than loopback, refusing to change a route");
        return false;
    }
    m_on = route("add");
    return m_on;
}

void SimOutage::end()
{
    if (m_on && route("del"))
        m_on = false;
}

bool SimOutage::route(const char *verb) const
{
    // More specific than the local 127.0.0.0/8, so it wins for this address.
    const QStringList arguments = {"route", verb, "unreachable",
                                   m_address.toString() + "/32", "table", "local"};
    return QProcess::execute("ip", arguments) == 0;
}
